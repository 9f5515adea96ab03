/*
 * Checks how the parameter lines of a record are divided from the end: the last seven are tail
 * fields, the two before them are left out, and those in front go into the parameter list between
 * the type code and a fixed ending. The helper record_with builds full records by adding the same
 * nine closing lines to the expression lines under test.
 */
#include "download/parameter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvex {
namespace {

using Lines = std::vector<std::u16string>;

// The nine lines that every list ends with: two reserved lines and the tail.
const Lines kLastNine = {u"reserved 1", u"reserved 2", u"1",     u"EJ",    u"pin.jpg",
                         u"Pin",        u"Quorin",     u"SKD61", u"3 days"};

DownloadRecord record_with(std::u16string type_code, Lines expression_lines) {
  DownloadRecord record;
  record.product_block_seen = true;
  record.type_code = std::move(type_code);
  expression_lines.insert(expression_lines.end(), kLastNine.begin(), kLastNine.end());
  record.parameter_lines = expression_lines;
  return record;
}

TEST(ComposeParameterList, JoinsTypeCodeAndExpressionLinesUnchanged) {
  const struct {
    const char* name;
    std::u16string type_code;
    Lines expressions;
    std::u16string expected;
  } cases[] = {
      {"nine lines: no expression", u"EJ", {}, u"%Type=EJ;AddinType=0%"},
      {"ten lines: line 0 only", u"EJ", {u"D=6"}, u"%Type=EJ;D=6;AddinType=0%"},
      {"twelve lines", u"EJ", {u"D=6", u"L=150", u"do=2"}, u"%Type=EJ;D=6;L=150;do=2;AddinType=0%"},
      {"empty expression line", u"EJ", {u"D=6", u"", u"L=1"}, u"%Type=EJ;D=6;;L=1;AddinType=0%"},
      {"empty type code", u"", {u"D=6"}, u"%Type=;D=6;AddinType=0%"},
      {"nothing escaped", u"E;J%", {u"a;b%"}, u"%Type=E;J%;a;b%;AddinType=0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::u16string> list =
        compose_parameter_list(record_with(c.type_code, c.expressions));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, c.expected);
  }
}

TEST(ComposeParameterList, FewerThanNineLinesEndTheImport) {
  // 8 is the largest count that is too small; 9 lines give a list without expressions.
  for (std::size_t n : {0u, 1u, 8u}) {
    DownloadRecord record;
    record.product_block_seen = true;
    record.type_code = u"EJ";
    record.parameter_lines = Lines(n, u"x");
    EXPECT_FALSE(compose_parameter_list(record).has_value()) << n;
  }
}

TEST(CopyTailFields, TakesTheLastSevenLines) {
  for (const Lines& expressions : {Lines{}, Lines{u"D=6", u"L=150", u"do=2"}}) {
    SCOPED_TRACE(expressions.size());
    const TailFields tail = copy_tail_fields(record_with(u"EJ", expressions));
    EXPECT_EQ(tail.isset, u"1");
    EXPECT_EQ(tail.type_attr, u"EJ");
    EXPECT_EQ(tail.photo, u"pin.jpg");
    EXPECT_EQ(tail.part_name, u"Pin");
    EXPECT_EQ(tail.brand, u"Quorin");
    EXPECT_EQ(tail.material, u"SKD61");
    EXPECT_EQ(tail.delivery, u"3 days");
  }
}

}  // namespace
}  // namespace morvex
