// Small pieces of the findings' texts, and what they measure lines by.
#ifndef MORVEX_CHECKER_FINDING_TEXT_H
#define MORVEX_CHECKER_FINDING_TEXT_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/text.h"

namespace morvex::checker {

// The longest piece one read of a line-splitting reader delivers.
inline constexpr std::size_t kSplitReaderBytes = 254;
// No code page takes more than three bytes for one UTF-16 unit.
inline constexpr std::size_t kMostBytesPerUnit = 3;

inline bool is_ascii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

inline std::u16string number_text(std::size_t number) { return from_ascii(std::to_string(number)); }

inline std::u16string in_quotes(std::u16string_view text) {
  return u"\"" + std::u16string(text) + u"\"";
}

}  // namespace morvex::checker

#endif
