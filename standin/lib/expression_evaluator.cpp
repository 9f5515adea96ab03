/*
 * Judges formulas with muParser and computes the values of a set of expressions that refer to each
 * other by name. Evaluation walks the references depth first: for each expression it asks the
 * parser object for an error and the names used, visits those names, then asks for the value with
 * their results. Judgements and parsed formulas are cached by formula text, so a repeated formula
 * costs a lookup. The list of names from error() fixes the order in which value_of() expects its
 * values.
 */
#include "expression_evaluator.h"

#include <muParser.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

namespace morvex::standin {
namespace {

// muParser takes a lone "=" as assignment to a variable; an NX formula has
// no assignment, only the comparisons "==", "<=", ">=" and "!=".
bool has_assignment(const std::string& formula) {
  // In "a==b" the first "=" sees the second and both are skipped; in "a<=b" the character before
  // clears it; in "a=b" neither holds, so it is an assignment.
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

// A formula that is only a decimal number ("150", "6.5"): its value is the
// number, as muParser reads it, and needs no parser.
std::optional<double> plain_number(const std::string& formula) {
  // Digits are required on both sides of a point, and signs and exponents are not taken: "6.5" is
  // read here, while "5.", ".5", "-5" and "1e3" answer nothing and are left to muParser.
  const char* const first = formula.data();
  const char* const last = first + formula.size();
  const char* digit = first;
  while (digit != last && *digit >= '0' && *digit <= '9') ++digit;
  if (digit == first) return std::nullopt;
  if (digit != last && *digit == '.') {
    const char* const point = digit++;
    while (digit != last && *digit >= '0' && *digit <= '9') ++digit;
    if (digit == point + 1) return std::nullopt;
  }
  if (digit != last) return std::nullopt;
  double value = 0;
  const auto [end, failure] = std::from_chars(first, last, value);
  if (failure != std::errc() || end != last) return std::nullopt;
  return value;
}

// Expects the formula to be set already; its names need not be defined yet. muParser hands them
// over in a map sorted by name, so "b+a" gives a, b, and the order is the same each time the
// formula is parsed.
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
  // The ranges are plain ASCII, so the bytes of an accented UTF-8 letter are refused.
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
    // The whole cache is dropped when full. That is harmless because callers receive copies of the
    // error and the names, not references into the map.
    if (judged_.size() >= kFormulasKept) judged_.clear();
    found = judged_.emplace(formula, judge(formula)).first;
  }
  if (uses != nullptr) *uses = found->second.uses;
  return found->second.error;
}

FormulaParser& FormulaParser::shared() {
  // One instance per thread means the caches and the parser's variables need no lock.
  thread_local FormulaParser parser;
  return parser;
}

// Tries three ways in turn: a bare number is converted directly, a formula with a compiled parser
// only gets its slots filled and is evaluated, and the rest are parsed again on the common parser.
// The formula must have passed error() first, and values must match its names in count and order.
double FormulaParser::value_of(const std::string& formula, const std::vector<double>& values) {
  if (values.empty()) {
    if (const std::optional<double> number = plain_number(formula)) return *number;
  }
  // Enough for the formulas of the templates at hand; past them, the one
  // parser parses each formula again.
  constexpr std::size_t kParsersKept = 64;
  auto found = compiled_.find(formula);
  if (found == compiled_.end() && compiled_.size() < kParsersKept) {
    std::vector<std::string> uses;
    error(formula, &uses);
    // The parser keeps the addresses of the slots, so the vector must have its final size before
    // the names are bound. Moving it into the map keeps its heap buffer, and with it those
    // addresses; copying it would leave the parser pointing at the old one.
    Compiled compiled{std::make_unique<mu::Parser>(), std::vector<double>(uses.size(), 0.0)};
    compiled.parser->SetExpr(formula);
    for (std::size_t i = 0; i < uses.size(); ++i) {
      compiled.parser->DefineVar(uses[i], &compiled.slots[i]);
    }
    found = compiled_.emplace(formula, std::move(compiled)).first;
  }
  if (found != compiled_.end() && found->second.slots.size() == values.size()) {
    Compiled& compiled = found->second;
    std::copy(values.begin(), values.end(), compiled.slots.begin());
    return compiled.parser->Eval();
  }
  std::vector<std::string> uses;
  error(formula, &uses);
  std::vector<double> slots(values);
  mu::Parser& parser = *parser_;
  // Variables of the previous formula would otherwise stay defined, with addresses that are no
  // longer valid.
  parser.ClearVar();
  parser.SetExpr(formula);
  for (std::size_t i = 0; i < uses.size() && i < slots.size(); ++i) {
    parser.DefineVar(uses[i], &slots[i]);
  }
  try {
    const double value = parser.Eval();
    parser.ClearVar();
    return value;
  } catch (...) {
    // The names are bound to the local slots, so they are unbound before the exception leaves and
    // the slots vanish.
    parser.ClearVar();
    throw;
  }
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
    // The value 1 only lets the evaluation run; its result is thrown away. The vector is sized
    // first because DefineVar keeps the addresses of its elements.
    dummies.assign(names.size(), 1.0);
    for (std::size_t i = 0; i < names.size(); ++i) parser.DefineVar(names[i], &dummies[i]);
    parser.Eval();
    // The count is known only after Eval. muParser accepts a list such as "1, 2", which yields two
    // results and is refused here.
    const int results = parser.GetNumResults();
    parser.ClearVar();  // the dummies go with this call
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
  return FormulaParser::shared().error(formula);
}

Evaluation evaluate(const std::vector<Expression>& expressions) {
  return evaluate(expressions, FormulaParser::shared());
}

Evaluation evaluate(const std::vector<Expression>& expressions, FormulaParser& formulas) {
  const std::size_t count = expressions.size();
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(count);
  // When two expressions share a name, references go to the later one; both are still evaluated.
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
    // Marked before its references are followed, so that meeting it again on the way down shows a
    // cycle. Each way out sets done, and an expression is visited once, so it adds at most one
    // error.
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
      if (state[j] == State::visiting) {
        state[i] = State::done;
        return fail(i, "cycle through " + name);
      }
      // With a = b and b = a, visiting a leads to b, which finds a still visiting and fails with
      // "cycle through a". Back in a, b has no value, so a fails with "depends on b, which
      // failed".
      if (state[j] == State::fresh) visit(j);
      if (!evaluation.values[j]) {
        state[i] = State::done;
        return fail(i, "depends on " + name + ", which failed");
      }
    }
    try {
      std::vector<double> values;
      values.reserve(uses.size());
      for (const std::string& name : uses) values.push_back(storage[index.at(name)]);
      const double value = formulas.value_of(expression.formula, values);
      state[i] = State::done;
      // Floating-point overflow can give infinity without an exception, so the result is checked
      // before it is stored for dependents to use.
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
