// Small UTF-16 text helpers shared by the stages.
#ifndef MORVEX_COMMON_TEXT_H
#define MORVEX_COMMON_TEXT_H

#include <string>
#include <string_view>

namespace morvex {

// White space as the Windows C library's iswspace reports it, on every
// flavour: U+0009 to U+000D, U+0020, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_wide_space(char16_t unit);

// The text without the run of white space at its end, then at its start.
std::u16string trim(std::u16string_view text);

// ASCII text as UTF-16, unit for unit (only for fixed ASCII texts).
std::u16string from_ascii(std::string_view ascii);

// UTF-16 as UTF-8, lone surrogates as U+FFFD; for logs, consoles and tests.
std::string to_utf8(std::u16string_view text);

}  // namespace morvex

#endif
