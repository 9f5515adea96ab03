// Text from outside (a download file, the names made from it) made safe to
// show on a terminal.
#ifndef MORVEX_COMMON_TERMINAL_TEXT_H
#define MORVEX_COMMON_TERMINAL_TEXT_H

#include <string>
#include <string_view>

namespace morvex {

// The UTF-8 text with every control character written as \xHH in lower-case
// hex: U+0000 to U+001F, U+007F and U+0080 to U+009F (for these the code
// point, e.g. \x9b), so that no escape sequence reaches the terminal. A byte
// that is not part of a well-formed UTF-8 sequence is written as \xHH too.
// Everything else, a backslash included, stays as it is.
std::string escape_control_characters(std::string_view utf8);

}  // namespace morvex

#endif
