// The answers typed or scripted for the point dialog.
#ifndef MORVEX_STANDIN_LINE_SOURCE_H
#define MORVEX_STANDIN_LINE_SOURCE_H

#include <optional>
#include <string>

namespace morvex::standin {

// One line of stdin without its line break (LF or CR LF), nothing at the
// end of input. C stdio only, so that it shares the buffer of stdin with
// the plug-in's console dialogs and never reads past the line it answers.
std::optional<std::string> read_stdin_line();

}  // namespace morvex::standin

#endif
