/*
 * Judges single formulas and evaluates a whole set of expressions that refer to each other by
 * name. evaluate walks the expressions depth first, asks FormulaParser::error which names a
 * formula uses, and then sets up the same muParser object to compute the value. Because that
 * object is shared and can outlive a call, variables are bound just before an evaluation and
 * cleared after it; otherwise it would keep pointers to doubles that are gone.
 */
#include "expression_evaluator.h"

#include <muParser.h>

#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

namespace morvex::standin {
namespace {

// muParser takes a lone "=" as assignment to a variable; an NX formula has
// no assignment, only the comparisons "==", "<=", ">=" and "!=".
bool has_assignment(const std::string& formula) {
  for (std::size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] != '=') continue;
    const char before = i > 0 ? formula[i - 1] : '\0';
    const char after = i + 1 < formula.size() ? formula[i + 1] : '\0';
    // Both signs of "==" are skipped together, so the second is not taken for a lone "=". In
    // "a===b" the third sign is then left over and counts as an assignment, while the sign in
    // "a<=b" is let through by the "<" before it.
    if (after == '=') {
      ++i;
      continue;
    }
    if (before != '<' && before != '>' && before != '!') return true;
  }
  return false;
}

// GetUsedVar parses the expression without needing its variables defined. A syntax error makes it
// throw, which judge catches.
std::vector<std::string> used_names(mu::Parser& parser) {
  std::vector<std::string> names;
  for (const auto& entry : parser.GetUsedVar()) names.push_back(entry.first);
  return names;
}

}  // namespace

bool is_expression_name(const std::string& name) {
  if (name.empty()) return false;
  // The ranges are spelt out so that the locale plays no part and no byte outside ASCII passes:
  // "_p1" is a name, "1p" is not.
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (!letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

FormulaParser::FormulaParser() : parser_(std::make_unique<mu::Parser>()) {}

FormulaParser::~FormulaParser() = default;

std::optional<std::string> FormulaParser::error(const std::string& formula,
                                                std::vector<std::string>* uses) {
  constexpr std::size_t kFormulasKept = 4096;
  auto found = judged_.find(formula);
  if (found == judged_.end()) {
    // Empties the whole store when it is full, which bounds its memory; a formula met again is
    // simply judged anew. This comes before the insertion so that found stays valid.
    if (judged_.size() >= kFormulasKept) judged_.clear();
    found = judged_.emplace(formula, judge(formula)).first;
  }
  if (uses != nullptr) *uses = found->second.uses;
  return found->second.error;
}

FormulaParser::Judged FormulaParser::judge(const std::string& formula) {
  Judged judged;
  if (formula.find_first_not_of(" \t") == std::string::npos) {
    judged.error = "empty formula";
    return judged;
  }
  if (has_assignment(formula)) {
    judged.error = "a formula holds no assignment";
    return judged;
  }
  mu::Parser& parser = *parser_;
  try {
    parser.ClearVar();
    parser.SetExpr(formula);
    std::vector<double> dummies;
    const std::vector<std::string> names = used_names(parser);
    // Every name gets the value 1.0 only so that Eval can run; the result itself is ignored, and
    // evaluate checks real values. The vector has its full size before any address is taken, since
    // growing it would move the doubles.
    dummies.assign(names.size(), 1.0);
    for (std::size_t i = 0; i < names.size(); ++i) parser.DefineVar(names[i], &dummies[i]);
    parser.Eval();
    const int results = parser.GetNumResults();
    parser.ClearVar();  // the dummies go with this call
    // muParser separates several results by commas: "1,2" gives two and is refused.
    if (results != 1) {
      judged.error = "a formula gives one value";
    } else {
      judged.uses = names;
    }
  } catch (const mu::Parser::exception_type& error) {
    parser.ClearVar();
    judged.error = error.GetMsg();
  }
  return judged;
}

std::optional<std::string> formula_error(const std::string& formula) {
  FormulaParser parser;
  return parser.error(formula);
}

Evaluation evaluate(const std::vector<Expression>& expressions) {
  FormulaParser parser;
  return evaluate(expressions, parser);
}

Evaluation evaluate(const std::vector<Expression>& expressions, FormulaParser& formulas) {
  const std::size_t count = expressions.size();
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(count);
  // When a name occurs twice, references go to the last expression that has it, though both are
  // evaluated.
  for (std::size_t i = 0; i < count; ++i) index[expressions[i].name] = i;

  Evaluation evaluation;
  evaluation.values.assign(count, std::nullopt);
  std::vector<double> storage(count, 0.0);
  enum class State { fresh, visiting, done };
  std::vector<State> state(count, State::fresh);
  const auto fail = [&](std::size_t i, const std::string& why) {
    evaluation.errors.push_back(expressions[i].name + ": " + why);
  };

  // Each expression's dependencies are evaluated first; the one parser is
  // set up for an expression only once they all have their values.
  std::function<void(std::size_t)> visit = [&](std::size_t i) {
    state[i] = State::visiting;
    const Expression& expression = expressions[i];
    std::vector<std::string> uses;
    if (const std::optional<std::string> error = formulas.error(expression.formula, &uses)) {
      state[i] = State::done;
      return fail(i, *error);
    }
    for (const std::string& name : uses) {
      const auto found = index.find(name);
      if (found == index.end()) {
        state[i] = State::done;
        return fail(i, "unknown reference " + name);
      }
      const std::size_t j = found->second;
      // An expression in this state is still waiting for its own dependencies. With a = b and b =
      // a, visiting a leads to b, which fails with "cycle through a"; back in a, b has no value,
      // so a fails as depending on b.
      if (state[j] == State::visiting) {
        state[i] = State::done;
        return fail(i, "cycle through " + name);
      }
      if (state[j] == State::fresh) visit(j);
      if (!evaluation.values[j]) {
        state[i] = State::done;
        return fail(i, "depends on " + name + ", which failed");
      }
    }
    mu::Parser& parser = formulas.parser();
    try {
      parser.ClearVar();
      parser.SetExpr(expression.formula);
      for (const std::string& name : uses) parser.DefineVar(name, &storage[index.at(name)]);
      const double value = parser.Eval();
      parser.ClearVar();
      state[i] = State::done;
      // The value stays unset, and that is what makes the expressions depending on this one fail.
      if (!std::isfinite(value)) return fail(i, "not a finite number");
      storage[i] = value;
      evaluation.values[i] = value;
    } catch (const mu::Parser::exception_type& error) {
      parser.ClearVar();
      state[i] = State::done;
      fail(i, error.GetMsg());
    }
  };
  // Listing order does not matter: with b = a*2 before a = 3, visiting b first computes a as 3 and
  // then b as 6, and the loop passes over a.
  for (std::size_t i = 0; i < count; ++i) {
    if (state[i] == State::fresh) visit(i);
  }
  return evaluation;
}

}  // namespace morvex::standin
