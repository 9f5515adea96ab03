// UTF-16 text handed to and taken from the W functions. wchar_t is 16 bits
// on Windows, so the two character types share their representation.
#ifndef MORVEX_PLATFORM_WIN32_WIDE_TEXT_H
#define MORVEX_PLATFORM_WIN32_WIDE_TEXT_H

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wchar_t expected");

namespace morvex::win32 {

inline const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string from_wide(const wchar_t* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

}  // namespace morvex::win32

#endif
