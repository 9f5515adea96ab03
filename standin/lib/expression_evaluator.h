// Expressions as NX keeps them: a name and a formula that may name other
// expressions of the same part. Formulas are muParser syntax.
#ifndef MORVEX_STANDIN_EXPRESSION_EVALUATOR_H
#define MORVEX_STANDIN_EXPRESSION_EVALUATOR_H

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "part.h"

namespace mu {
class Parser;
}

namespace morvex::standin {

// One parser for many formulas: making a parser costs far more than
// parsing a short formula with one.
class FormulaParser {
 public:
  FormulaParser();
  ~FormulaParser();
  FormulaParser(const FormulaParser&) = delete;
  FormulaParser& operator=(const FormulaParser&) = delete;

  // As formula_error below; uses holds the names the formula uses. The
  // answers for the formulas met last are kept.
  std::optional<std::string> error(const std::string& formula,
                                   std::vector<std::string>* uses = nullptr);

  // The value of a formula without error when the names it uses (error's
  // uses, in that order) have the values given. Throws muParser's exception
  // as its evaluation does.
  double value_of(const std::string& formula, const std::vector<double>& values);

  // The one parser of this thread, which the stand-in's calls share, so that
  // the formulas of one import after another are parsed once.
  static FormulaParser& shared();

 private:
  struct Judged {
    std::optional<std::string> error;
    std::vector<std::string> uses;
  };
  Judged judge(const std::string& formula);

  // A formula parsed once, its names bound to slots of its own.
  struct Compiled {
    std::unique_ptr<mu::Parser> parser;
    std::vector<double> slots;
  };

  std::unique_ptr<mu::Parser> parser_;
  std::unordered_map<std::string, Judged> judged_;
  std::unordered_map<std::string, Compiled> compiled_;
};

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
Evaluation evaluate(const std::vector<Expression>& expressions, FormulaParser& parser);

}  // namespace morvex::standin

#endif
