/*
 * Maps the double bytes of three user-defined areas to one unbroken run of private-use characters
 * and back, by arithmetic instead of a table. Both functions share the area starts below, so a
 * changed start or row length must fit both directions.
 */
#include "native/windows_936.h"

namespace morvex::windows_936 {
namespace {

// The areas in the order of their characters: U+E000 onwards.
constexpr char16_t kFirstArea = 0xE000;   // AAA1-AFFE: 6 rows of 94
// 0xE000 + 6 * 94 = 0xE234: each area starts where the one before ends, and user_defined_bytes
// takes that start as the upper bound.
constexpr char16_t kSecondArea = 0xE234;  // F8A1-FEFE: 7 rows of 94
constexpr char16_t kThirdArea = 0xE4C6;   // A140-A7A0: 7 rows of 96 (no 0x7F)
constexpr char16_t kAfterAreas = 0xE766;

}  // namespace

char16_t user_defined_character(unsigned char lead, unsigned char trail) {
  const bool upper_trail = trail >= 0xA1 && trail <= 0xFE;
  if (lead >= 0xAA && lead <= 0xAF && upper_trail) {
    return static_cast<char16_t>(kFirstArea + (lead - 0xAA) * 94 + (trail - 0xA1));
  }
  if (lead >= 0xF8 && lead <= 0xFE && upper_trail) {
    return static_cast<char16_t>(kSecondArea + (lead - 0xF8) * 94 + (trail - 0xA1));
  }
  if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F) {
    // Trail 0x7F is left out, so the trails above it move down one: 0x7E gives column 62 and 0x80
    // gives 63.
    const int column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
    return static_cast<char16_t>(kThirdArea + (lead - 0xA1) * 96 + column);
  }
  return 0;
}

std::uint16_t user_defined_bytes(char16_t unit) {
  auto pair = [](int lead, int trail) { return static_cast<std::uint16_t>(lead << 8 | trail); };
  if (unit >= kFirstArea && unit < kSecondArea) {
    const int index = unit - kFirstArea;
    return pair(0xAA + index / 94, 0xA1 + index % 94);
  }
  if (unit >= kSecondArea && unit < kThirdArea) {
    const int index = unit - kSecondArea;
    return pair(0xF8 + index / 94, 0xA1 + index % 94);
  }
  if (unit >= kThirdArea && unit < kAfterAreas) {
    const int index = unit - kThirdArea;
    const int column = index % 96;
    // The gap at 0x7F is put back: U+E505 has index 63, so its trail is 0x80 and the answer
    // 0xA180.
    return pair(0xA1 + index / 96, 0x40 + column + (column >= 0x3F ? 1 : 0));
  }
  return 0;
}

}  // namespace morvex::windows_936
