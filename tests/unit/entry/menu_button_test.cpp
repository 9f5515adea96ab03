#include "entry/menu_button.h"

#include <gtest/gtest.h>

#include <string>

namespace morvex {
namespace {

// NX hands the chosen button's name; run any other way the text is of no
// use. Only the exact name counts, ended by its terminator or its length,
// padded or not with blanks and NULs up to the length; nothing past either
// is read.
TEST(MenuButton, OnlyTheExactNameOfANewButtonAsksForItsImport) {
  struct Case {
    std::string bytes;  // handed as they are, a terminator after them
    int length;
    ImportKind kind;
  };
  const Case cases[] = {
      {"MORVEX_IMPORT_ORIENTED", 22, ImportKind::oriented},
      {"MORVEX_IMPORT_SEVERAL", 21, ImportKind::several},
      {"MORVEX_ORDER_LIST", 17, ImportKind::order_list},
      {std::string("MORVEX_ORDER_LIST \0", 19), 19, ImportKind::order_list},
      {"MORVEX_ORDER_LISTS", 18, ImportKind::single},
      {"MORVEX_REPLACE", 14, ImportKind::replace},
      {"MORVEX_REPLACE  ", 16, ImportKind::replace},
      {"MORVEX_REPLACED", 15, ImportKind::single},
      // The length is not always given; the terminator ends the text.
      {"MORVEX_IMPORT_ORIENTED", 0, ImportKind::oriented},
      {"MORVEX_IMPORT_SEVERAL", -1, ImportKind::several},
      // The length ends the name where no terminator follows it ...
      {"MORVEX_IMPORT_SEVERALXYZ", 21, ImportKind::several},
      // ... and a terminator within it ends the text there.
      {std::string("MORVEX_IMPORT_SEVERAL\0XYZ", 25), 25, ImportKind::several},
      // The existing button, an empty text and anything else: as always.
      {"MORVEX_IMPORT", 13, ImportKind::single},
      {"", 0, ImportKind::single},
      {"", 132, ImportKind::single},
      {"MORVEX_IMPORT_SEVERALX", 22, ImportKind::single},
      // Padding up to the length NX hands: blanks, NULs, or both.
      {"MORVEX_IMPORT_SEVERAL ", 22, ImportKind::several},
      {"MORVEX_IMPORT_ORIENTED   ", 25, ImportKind::oriented},
      {std::string("MORVEX_IMPORT_ORIENTED\0\0\0", 25), 25, ImportKind::oriented},
      {std::string("MORVEX_IMPORT_SEVERAL  \0 \0", 27), 27, ImportKind::several},
      {std::string(132, ' '), 132, ImportKind::single},
      {std::string(132, '\0'), 132, ImportKind::single},
      // Blanks before the name or inside it are no padding.
      {" MORVEX_IMPORT_SEVERAL", 22, ImportKind::single},
      {"MORVEX_IMPORT _SEVERAL", 22, ImportKind::single},
      {"morvex_import_oriented", 22, ImportKind::single},
      {"MORVEX_IMPORT_SEVERAL", 20, ImportKind::single},
      {"MORVEX_IMPORT_SEVERA", 21, ImportKind::single},
  };
  for (const Case& c : cases) {
    std::string text = c.bytes;
    EXPECT_EQ(import_kind_of(text.data(), c.length), c.kind) << c.bytes << " " << c.length;
  }
  EXPECT_EQ(import_kind_of(nullptr, 22), ImportKind::single);
}

}  // namespace
}  // namespace morvex
