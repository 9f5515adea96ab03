/*
 * Checks code page settings against numbers in both directions: first a table of settings with the
 * number expected or none, then the names given for numbers, which must lead back to the same
 * number.
 */
#include "common/code_page_names.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(CodePageNames, WindowsNumbersAndIconvNamesAlike) {
  // The ISO 8859 numbers are 28590 plus the part: 5 gives 28595, 15 gives 28605. Part 10 is
  // refused all the same, so the sum alone does not decide.
  const struct {
    const char* setting;
    std::optional<int> number;
  } cases[] = {
      {"1252", 1252},
      {"936", 936},
      {"65001", 65001},
      {"GBK", 936},
      {"gbk", 936},
      {"CP936", 936},
      {"cp936", 936},
      {"WINDOWS-1252", 1252},
      {"Windows-1251", 1251},
      {"UTF-8", 65001},
      {"utf8", 65001},
      {"ISO-8859-5", 28595},
      {"iso-8859-15", 28605},
      {"KOI8-R", 20866},
      {"GB18030", 54936},
      {"ASCII", 20127},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"-5", std::nullopt},
      {"cp", std::nullopt},
      {"12x", std::nullopt},
      {"latin1", std::nullopt},
      {"ISO-8859-10", std::nullopt},
      {"GB2312", std::nullopt},
      {" 936", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(code_page_number(c.setting), c.number) << c.setting;
}

TEST(CodePageNames, IconvNameNamesTheSameCodePage) {
  EXPECT_EQ(iconv_name_of(936), "CP936");
  EXPECT_EQ(iconv_name_of(65001), "UTF-8");
  EXPECT_EQ(iconv_name_of(28595), "ISO-8859-5");
  EXPECT_EQ(iconv_name_of(0), "");
  // The round trip starts from the number because several settings share one: GBK and CP936 both
  // give 936.
  for (int number : {1250, 1252, 932, 936, 949, 950, 20127, 20866, 21866, 20932, 51949, 54936,
                     28591, 28599, 28603, 28605, 65001}) {
    EXPECT_EQ(code_page_number(iconv_name_of(number)), number) << number;
  }
}

}  // namespace
}  // namespace morvex
