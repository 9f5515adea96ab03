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
    if (after == '=') {
      ++i;
      continue;
    }
    if (before != '<' && before != '>' && before != '!') return true;
  }
  return false;
}

std::vector<std::string> used_names(mu::Parser& parser) {
  std::vector<std::string> names;
  for (const auto& entry : parser.GetUsedVar()) names.push_back(entry.first);
  return names;
}

}  // namespace

bool is_expression_name(const std::string& name) {
  if (name.empty()) return false;
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (!letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::optional<std::string> formula_error(const std::string& formula) {
  if (formula.find_first_not_of(" \t") == std::string::npos) return "empty formula";
  if (has_assignment(formula)) return "a formula holds no assignment";
  try {
    mu::Parser parser;
    parser.SetExpr(formula);
    std::vector<double> dummies;
    const std::vector<std::string> names = used_names(parser);
    dummies.assign(names.size(), 1.0);
    for (std::size_t i = 0; i < names.size(); ++i) parser.DefineVar(names[i], &dummies[i]);
    parser.Eval();
    if (parser.GetNumResults() != 1) return "a formula gives one value";
  } catch (const mu::Parser::exception_type& error) {
    return error.GetMsg();
  }
  return std::nullopt;
}

Evaluation evaluate(const std::vector<Expression>& expressions) {
  const std::size_t count = expressions.size();
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(count);
  for (std::size_t i = 0; i < count; ++i) index[expressions[i].name] = i;

  Evaluation evaluation;
  evaluation.values.assign(count, std::nullopt);
  std::vector<double> storage(count, 0.0);
  enum class State { fresh, visiting, done };
  std::vector<State> state(count, State::fresh);
  const auto fail = [&](std::size_t i, const std::string& why) {
    evaluation.errors.push_back(expressions[i].name + ": " + why);
  };

  std::function<void(std::size_t)> visit = [&](std::size_t i) {
    state[i] = State::visiting;
    const Expression& expression = expressions[i];
    if (const std::optional<std::string> error = formula_error(expression.formula)) {
      state[i] = State::done;
      return fail(i, *error);
    }
    try {
      mu::Parser parser;
      parser.SetExpr(expression.formula);
      for (const std::string& name : used_names(parser)) {
        const auto found = index.find(name);
        if (found == index.end()) {
          state[i] = State::done;
          return fail(i, "unknown reference " + name);
        }
        const std::size_t j = found->second;
        if (state[j] == State::visiting) {
          state[i] = State::done;
          return fail(i, "cycle through " + name);
        }
        if (state[j] == State::fresh) visit(j);
        if (!evaluation.values[j]) {
          state[i] = State::done;
          return fail(i, "depends on " + name + ", which failed");
        }
        parser.DefineVar(name, &storage[j]);
      }
      const double value = parser.Eval();
      state[i] = State::done;
      if (!std::isfinite(value)) return fail(i, "not a finite number");
      storage[i] = value;
      evaluation.values[i] = value;
    } catch (const mu::Parser::exception_type& error) {
      state[i] = State::done;
      fail(i, error.GetMsg());
    }
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (state[i] == State::fresh) visit(i);
  }
  return evaluation;
}

}  // namespace morvex::standin
