#include "platform/url_characters.h"

#include <algorithm>
#include <iterator>

#include "common/text.h"

namespace morvex {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

template <std::size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Unicode's Default_Ignorable_Code_Point: shown as nothing, or as a
// change of direction.
constexpr Range kDefaultIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Private use, noncharacters of the BMP and the specials.
constexpr Range kNoCharacterOfText[] = {
    {0xE000, 0xF8FF}, {0xFDD0, 0xFDEF}, {0xFFF0, 0xFFFF}, {0xF0000, 0x10FFFF}};

// Punctuation, symbols and emoji, by their blocks; the full stops that end
// labels are taken before.
constexpr Range kNoHostCharacter[] = {
    {0x00A1, 0x00BF},   // Latin-1 punctuation and symbols
    {0x00D7, 0x00D7},   // multiplication sign
    {0x00DF, 0x00DF},   // sharp s
    {0x00F7, 0x00F7},   // division sign
    {0x03C2, 0x03C2},   // final sigma
    {0x2000, 0x2BFF},   // general punctuation to miscellaneous symbols and arrows
    {0x2E00, 0x2E7F},   // supplemental punctuation
    {0x3000, 0x3004},   // CJK symbols and punctuation, but the iteration mark,
    {0x3008, 0x303F},   // closing mark and number zero
    {0xFE10, 0xFE6F},   // vertical, combining half, compatibility and small forms
    {0xFF01, 0xFF0F},   // full-width punctuation and symbols
    {0xFF1A, 0xFF20},   //
    {0xFF3B, 0xFF40},   //
    {0xFF5B, 0xFF65},   // and the half-width CJK punctuation
    {0xFFE0, 0xFFEF},   // full-width and half-width symbols
    {0x1F000, 0x1FBFF}  // tiles, cards, enclosed characters, pictographs, emoji
};

constexpr Range kRightToLeft[] = {
    {0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFF}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF}};

}  // namespace

std::optional<CodePoint> code_point_at(std::u16string_view text, std::size_t at) {
  const char16_t unit = text[at];
  if (unit < 0xD800 || unit > 0xDFFF) return CodePoint{unit, 1};
  if (unit > 0xDBFF || at + 1 >= text.size()) return std::nullopt;
  const char16_t low = text[at + 1];
  if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
  return CodePoint{0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00), 2};
}

bool is_hex_digit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

bool is_url_character(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
    return true;
  }
  return std::u32string_view(U"-._~:/?#[]@!$&'()*+,;=%").find(c) != std::u32string_view::npos;
}

bool may_stand_beyond_ascii(char32_t c) {
  if (c < 0xA0 || c > 0x10FFFF) return false;
  if (c <= 0xFFFF && is_wide_space(static_cast<char16_t>(c))) return false;
  // The last two code points of every plane are noncharacters.
  if ((c & 0xFFFE) == 0xFFFE) return false;
  return !in_ranges(kDefaultIgnorable, c) && !in_ranges(kNoCharacterOfText, c);
}

bool may_stand_in_host_beyond_ascii(char32_t c) {
  return may_stand_beyond_ascii(c) && !in_ranges(kNoHostCharacter, c);
}

bool is_right_to_left(char32_t c) { return in_ranges(kRightToLeft, c); }

bool separates_host_labels(char32_t c) {
  return c == U'.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

void append_percent_encoded(std::string& out, char32_t c) {
  std::u16string units;
  if (c >= 0x10000) {
    units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    units.push_back(static_cast<char16_t>(c));
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : to_utf8(units)) {
    const auto value = static_cast<unsigned char>(byte);
    out.push_back('%');
    out.push_back(kHex[value >> 4]);
    out.push_back(kHex[value & 0xF]);
  }
}

}  // namespace morvex
