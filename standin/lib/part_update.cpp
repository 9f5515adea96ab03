/*
 * Applies edits of the form name=formula to expressions and, as a separate step, evaluates them.
 * The edit_expression overloads differ in how they find the name, by a scan of the list or through
 * the part's index, and share one template for the checks and the change. An edit replaces only
 * the formula text; the stored value stays as it was until update_part runs.
 */
#include "part_update.h"

#include "code_page.h"
#include "path_mapping.h"
#include "session.h"

namespace morvex::standin {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // For " a b " the first kept character is at 1 and the last at 3, so 3 - 1 + 1 = 3 characters
  // remain; blanks inside the text are kept.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <typename FindExpression>
std::optional<EditRefusal> apply_edit(const std::string& edit, FormulaParser& formulas,
                                      const FindExpression& find) {
  const std::optional<std::string> name = edited_name(edit);
  if (!name) return EditRefusal{kBadArgument, "not of the form name=formula"};
  // The split is at the first "=", as in edited_name, so a later one belongs to the formula: "a =
  // b=2" gives the name "a" and the formula "b=2".
  const std::string formula = trimmed(edit.substr(edit.find('=') + 1));
  Expression* existing = find(*name);
  if (existing == nullptr) return EditRefusal{kNoSuchObject, "no expression " + *name};
  // Parsed before the assignment, so that a refused edit leaves the old formula in place. The name
  // was looked up first, so an unknown name with a bad formula answers kNoSuchObject.
  if (const std::optional<std::string> error = formulas.error(formula)) {
    return EditRefusal{kBadArgument, *error};
  }
  existing->formula = formula;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> edited_name(const std::string& edit) {
  const std::size_t equals = edit.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return trimmed(edit.substr(0, equals));
}

Evaluation update_part(Part& part) {
  Evaluation evaluation = evaluate(part.content.expressions);
  for (std::size_t i = 0; i < part.content.expressions.size(); ++i) {
    part.content.expressions[i].value = evaluation.values[i];
  }
  return evaluation;
}

std::optional<EditRefusal> edit_expression(std::vector<Expression>& expressions,
                                           const std::string& edit) {
  return edit_expression(expressions, edit, FormulaParser::shared());
}

std::optional<EditRefusal> edit_expression(std::vector<Expression>& expressions,
                                           const std::string& edit, FormulaParser& formulas) {
  return apply_edit(edit, formulas, [&expressions](const std::string& name) -> Expression* {
    for (Expression& existing : expressions) {
      if (existing.name == name) return &existing;
    }
    return nullptr;
  });
}

std::optional<EditRefusal> edit_expression(Part& part, const std::string& edit) {
  return apply_edit(edit, FormulaParser::shared(), [&part](const std::string& name) -> Expression* {
    const auto found = part.expression_positions.find(name);
    return found == part.expression_positions.end() ? nullptr
                                                    : &part.content.expressions[found->second];
  });
}

std::optional<std::string> native_path_of_host_name(const char* host_name) {
  if (host_name == nullptr || *host_name == '\0') return std::nullopt;
  return native_file_of(utf8_from_host(host_name));
}

}  // namespace morvex::standin
