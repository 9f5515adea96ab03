// Bringing a part's expression values up to date.
#ifndef MORVEX_STANDIN_PART_UPDATE_H
#define MORVEX_STANDIN_PART_UPDATE_H

#include <optional>
#include <string>

#include "expression_evaluator.h"
#include "part.h"

namespace morvex::standin {

// Evaluates every expression and stores the values; one that fails keeps
// no value. Answers the evaluation.
Evaluation update_part(Part& part);

// The native path of a file name from the plug-in (code page, Windows
// form); nothing for a null or empty name or one that has no place here.
std::optional<std::string> native_path_of_host_name(const char* host_name);

}  // namespace morvex::standin

#endif
