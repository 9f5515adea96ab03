// Bringing a part's expression values up to date.
#ifndef MORVEX_STANDIN_PART_UPDATE_H
#define MORVEX_STANDIN_PART_UPDATE_H

#include <optional>
#include <string>
#include <vector>

#include "expression_evaluator.h"
#include "part.h"

namespace morvex::standin {

// Evaluates every expression and stores the values; one that fails keeps
// no value. Answers the evaluation.
Evaluation update_part(Part& part);

// Why UF_MODL_edit_exp refuses an edit: its result and the reason.
struct EditRefusal {
  int code = 0;
  std::string reason;
};

// The name an edit "name=formula" changes; nothing without "=".
std::optional<std::string> edited_name(const std::string& edit);

// Changes the formula of an existing expression by an edit "name=formula"
// (UTF-8; blanks and tabs around either side do not count). An edit
// without "=", of a name the part lacks, or with a formula that does not
// parse is refused and changes nothing.
std::optional<EditRefusal> edit_expression(std::vector<Expression>& expressions,
                                           const std::string& edit);
std::optional<EditRefusal> edit_expression(std::vector<Expression>& expressions,
                                           const std::string& edit, FormulaParser& formulas);
// The same, finding the name in a part's index of its expressions.
std::optional<EditRefusal> edit_expression(Part& part, const std::string& edit);

// The native path of a file name from the plug-in (code page, Windows
// form); nothing for a null or empty name or one that has no place here.
std::optional<std::string> native_path_of_host_name(const char* host_name);

}  // namespace morvex::standin

#endif
