// The characters of a web address, one at a time: which may stand in one,
// which may stand in a host name, and how one beyond ASCII is written for
// the shell. Shared by both flavours, so that they let the same characters
// through.
#ifndef MORVEX_PLATFORM_URL_CHARACTERS_H
#define MORVEX_PLATFORM_URL_CHARACTERS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// The code point at `at` of UTF-16 text and how many units it takes;
// nothing for a lone surrogate.
struct CodePoint {
  char32_t value;
  std::size_t units;
};
std::optional<CodePoint> code_point_at(std::u16string_view text, std::size_t at);

bool is_hex_digit(char32_t c);

// The ASCII characters a URL may hold as written (RFC 3986): letters,
// digits, "-._~", the delimiters ":/?#[]@!$&'()*+,;=" and "%".
bool is_url_character(char32_t c);

// Whether a character beyond ASCII may stand in a web address (written as
// UTF-8, percent-encoded, for the shell): none that is a control, white
// space, invisible or turns the text's direction (Unicode's default
// ignorables), for private use, a noncharacter, or one of the specials
// U+FFF0 to U+FFFF (U+FFFD among them, what a broken encoding leaves).
bool may_stand_beyond_ascii(char32_t c);

// Of those, whether it may stand in a host name for IDNA to convert: not
// punctuation, a symbol or an emoji (taken by their blocks), and neither
// "ß" nor "ς", which the older and the newer IDNA write differently
// ("ss" and "xn--zca" for "ß").
bool may_stand_in_host_beyond_ascii(char32_t c);

// Whether the character belongs to the blocks of the scripts written from
// right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko, ...).
bool is_right_to_left(char32_t c);

// Whether it ends a label of a host name: "." and the ideographic,
// full-width and half-width full stops, which IDNA reads as ".".
bool separates_host_labels(char32_t c);

// Appends the character as its UTF-8 bytes, each as "%" and two upper-case
// hex digits.
void append_percent_encoded(std::string& out, char32_t c);

}  // namespace morvex

#endif
