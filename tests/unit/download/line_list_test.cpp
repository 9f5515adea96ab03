/*
 * Checks that a list of lines keeps order, count and line boundaries, and that equality compares
 * line by line.
 */
#include "download/line_list.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(LineList, KeepsEveryLineInOrderEmptyOnesIncluded) {
  LineList lines;
  EXPECT_TRUE(lines.empty());
  // The last entry ends in a surrogate pair, so it has three units for two characters.
  const std::u16string expected[] = {u"D=6", u"", u"L=150", u"", u"\u4E2D\U0001F600"};
  for (const std::u16string& line : expected) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(lines.back(), expected[4]);
}

TEST(LineList, EqualsOnlyTheSameLinesNotTheSameText) {
  const LineList ab{u"a", u"b"};
  EXPECT_EQ(ab, LineList(std::vector<std::u16string>{u"a", u"b"}));
  // The joined text is the same; only the boundary differs.
  EXPECT_NE(ab, (LineList{u"ab"}));
  EXPECT_NE(ab, (LineList{u"a", u"b", u""}));
}

}  // namespace
}  // namespace morvex
