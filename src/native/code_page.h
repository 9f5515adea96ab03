// The ANSI code page on Linux (the plug-in's thread code page, the
// stand-in host's text), converted with iconv.
// Conversions follow Windows: to the code page, a character it cannot hold
// becomes its best fit where Windows has one (1252, 936), else the default
// character "?", one for each UTF-16 unit (a lone surrogate, and each half
// of a pair); from the code page, nothing fails: in 1252 the five undefined
// bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D become U+0081, U+008D, U+008F,
// U+0090 and U+009D, in 936 see windows_936.h, any other byte that is not a
// character or part of one becomes "?", and code page 65001 is decoded as
// UTF-8 with U+FFFD for invalid sequences.
#ifndef MORVEX_NATIVE_CODE_PAGE_H
#define MORVEX_NATIVE_CODE_PAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/code_page_names.h"
#include "native/iconv_handle.h"

namespace morvex {

class CodePage {
 public:
  explicit CodePage(int number);

  int number() const { return number_; }
  // Whether iconv knows this code page; without it to_ansi answers nothing
  // and from_ansi takes each byte as the character of that value.
  bool is_available() const { return encoder_.is_open(); }

  std::optional<std::string> to_ansi(std::u16string_view text);
  std::u16string from_ansi(std::string_view bytes);

 private:
  // What Windows makes of the bytes at which iconv stopped: the character,
  // and how many bytes it takes.
  struct BadBytes {
    char16_t character;
    std::size_t length;
  };
  BadBytes character_for_bad_bytes(std::string_view rest) const;
  // What Windows writes for a unit iconv cannot convert, or nothing when it
  // writes the default character.
  std::optional<std::uint16_t> windows_bytes_for(char16_t unit) const;

  int number_;
  IconvHandle encoder_;  // UTF-16 to the code page
  IconvHandle decoder_;  // the code page to UTF-16
};

}  // namespace morvex

#endif
