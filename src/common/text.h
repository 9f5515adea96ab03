// Small UTF-16 text helpers shared by the stages, and the one UTF-8 codec
// that every part of the program converts with.
#ifndef MORVEX_COMMON_TEXT_H
#define MORVEX_COMMON_TEXT_H

#include <cstddef>
#include <optional>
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

// UTF-8 as UTF-16, as Windows converts it: well-formed sequences become
// their characters, and each maximal ill-formed subpart becomes one U+FFFD
// (the practice the Unicode Standard recommends): the bytes from where a
// sequence starts up to the byte that cannot continue it count as one
// subpart, and a byte that can start nothing (0x80 to 0xC1, 0xF5 to 0xFF)
// is one of its own. So "C0 AF" (an overlong "/") gives two U+FFFD,
// "ED A0 80" (a surrogate) three, "E2 82" at the end one.
std::u16string decode_utf8(std::string_view bytes);

// UTF-8 as UTF-16 without losing a byte, for comparing names that need not
// be well-formed (a file name on Linux): well-formed sequences become their
// characters, and each byte of an ill-formed subpart stands for itself as
// the lone low surrogate U+DC00 + byte, which nothing well-formed decodes
// to; so two different byte strings never decode alike. Not for showing.
std::u16string decode_utf8_keeping_bytes(std::string_view bytes);

// UTF-16 as UTF-8; each lone surrogate (a high one not followed by a low
// one, a low one not after a high one) becomes U+FFFD.
std::string to_utf8(std::u16string_view text);

// The first maximal ill-formed subpart of UTF-8 text (as decode_utf8 counts
// them): where it starts and how many bytes it holds. Nothing when the
// whole text is well-formed.
struct Utf8Break {
  std::size_t offset;
  std::size_t length;
};
std::optional<Utf8Break> first_utf8_break(std::string_view bytes);

// Text for a code page that cannot be set up: ASCII as it is, every other
// unit the default character "?", one for each unit, as the code pages
// write what they cannot hold.
std::string ascii_or_default_character(std::u16string_view text);

}  // namespace morvex

#endif
