#ifndef MORVEX_PARTGEN_APPLY_PARAMETERS_H
#define MORVEX_PARTGEN_APPLY_PARAMETERS_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/outcome.h"
#include "download/line_list.h"
#include "host/host.h"
#include "partgen/open_copy.h"

namespace morvex {

// What the designer is shown when the model update after the edits fails,
// in the system's own words.
inline constexpr char kWrongParametersMessage[] = "Wrong Paramaters!";

// "do=" becomes "ddo=", left to right, never searching inserted text.
std::u16string rewrite_expression(std::u16string_view line);

// Opens the clone, renames it to new_part_path, edits the expression lines
// (entries 0 to N-10) and updates the model; a failed update shows
// kWrongParametersMessage and goes on. Answers the open copy, or why there is
// none: the copy could not be opened or renamed. Then nothing is left
// open, the work part is current again, and the import must end.
// copy_opened runs once the copy is open, before anything else happens to
// it; editing_line(k) just before the host is sent the expression of
// parameter_lines[k].
Outcome<OpenCopy> apply_parameters(Host& host, tag_t work_part, const std::u16string& clone_path,
                                   const std::u16string& new_part_path,
                                   const LineList& parameter_lines,
                                   const std::function<void()>& copy_opened = {},
                                   const std::function<void(std::size_t)>& editing_line = {});

}  // namespace morvex

#endif
