// Expressions as NX keeps them: a name and a formula that may name other
// expressions of the same part. Formulas are muParser syntax.
#ifndef MORVEX_STANDIN_EXPRESSION_EVALUATOR_H
#define MORVEX_STANDIN_EXPRESSION_EVALUATOR_H

#include <optional>
#include <string>
#include <vector>

#include "part.h"

namespace morvex::standin {

// Whether a formula parses as one value; the names it uses need not exist.
// Answers the reason when it does not.
std::optional<std::string> formula_error(const std::string& formula);

// Whether a text can name an expression: a letter or "_", then letters,
// digits and "_".
bool is_expression_name(const std::string& name);

struct Evaluation {
  std::vector<std::optional<double>> values;  // by expression, in the part's order
  std::vector<std::string> errors;            // one text for each that failed
  bool ok() const { return errors.empty(); }
};

// Evaluates every expression in dependency order. An unknown reference, a
// cycle, a formula that does not parse or a result that is not a finite
// number fails that expression and the ones that depend on it.
Evaluation evaluate(const std::vector<Expression>& expressions);

}  // namespace morvex::standin

#endif
