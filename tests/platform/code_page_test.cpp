#include "native/code_page.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "platform_test_support.h"

namespace morvex {
namespace {

// What each direction makes of the other's form: both ways for what the
// code page holds, one way where nothing comes back.
enum class Way { both, to_ansi, from_ansi };

struct Conversion {
  int code_page;
  std::u16string text;
  std::string bytes;
  Way way;
};

const Conversion kConversions[] = {
    {1252, u"plain ASCII", "plain ASCII", Way::both},
    {1252, u"\u20AC", "\x80", Way::both},
    {1252, u"Caf\u00E9 \u00A0 \u00FF", "Caf\xE9 \xA0 \xFF", Way::both},
    // The five bytes that 1252 leaves undefined keep their value, as on
    // Windows, both ways.
    {1252, u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D", Way::both},
    {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4", Way::both},
    {936, u"a\u4E2Db \u20AC",
     "a\xD6\xD0"
     "b \x80",
     Way::both},
    {1251, u"\u0416", "\xC6", Way::both},
    {65001, u"\u4E2D\U0001F600", "\xE4\xB8\xAD\xF0\x9F\x98\x80", Way::both},
    // What the code page cannot hold becomes the default character.
    {1252, u"\u4E2D", "?", Way::to_ansi},
    {1252, u"a\u4E2D\u00E9\u0416b", "a?\xE9?b", Way::to_ansi},
    {1252, u"a\U0001F600b", "a??b", Way::to_ansi},  // as Windows: one "?" for each UTF-16 unit
    {1252, std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b", Way::to_ansi},
    {1252, std::u16string(u"a") + char16_t(0xDC00), "a?", Way::to_ansi},
    {1252, std::u16string(1, char16_t(0xD800)), "?", Way::to_ansi},
    {936, u"\u0E01\u4E2D", "?\xD6\xD0", Way::to_ansi},
    {65001, std::u16string(u"a") + char16_t(0xDFFF) + u"b", "a?b", Way::to_ansi},
    // Bad bytes still become characters.
    {936, u"?x", "\x81 x", Way::from_ansi},  // a lead byte takes the next byte along, as on Windows
    {936, u"a?", "a\xD6", Way::from_ansi},   // cut off at the end
    {936, u"\uF8F5\u4E2D", "\xFF\xD6\xD0", Way::from_ansi},  // Windows reads 0xFF as U+F8F5
    {936, u"\u4E2D\uF8F5\uF8F5", "\xD6\xD0\xFF\xFF", Way::from_ansi},
    {65001,
     u"a\uFFFD"
     "b",
     "a\xFF"
     "b",
     Way::from_ansi},
};

TEST(CodePage, ConvertsAsWindowsDoes) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(::testing::Message() << c.code_page << ": " << to_utf8(c.text));
    CodePage code_page(c.code_page);
    ASSERT_TRUE(code_page.is_available());
    if (c.way != Way::from_ansi) {
      EXPECT_EQ(code_page.to_ansi(c.text), c.bytes);
    }
    if (c.way != Way::to_ansi) {
      EXPECT_EQ(code_page.from_ansi(c.bytes), c.text);
    }
  }
}

TEST(CodePage, LongMixedTextConvertsWhole) {
  CodePage code_page(1252);
  std::u16string text;
  std::string bytes;
  for (int i = 0; i < 2000; ++i) {
    text += u"ab\u20AC\u00E9 ";
    bytes += "ab\x80\xE9 ";
  }
  EXPECT_EQ(code_page.to_ansi(text), bytes);
  EXPECT_EQ(code_page.from_ansi(bytes), text);
}

// Many places where the conversion stops and starts again, in a long text:
// undefined bytes one way, characters the code page lacks the other.
TEST(CodePage, LongTextOfManyBadPlacesConvertsWhole) {
  CodePage code_page(1252);
  std::u16string wide;
  std::string narrow;
  std::string defaulted;
  for (int i = 0; i < 3000; ++i) {
    wide += u"\u0081a\u00E9\u4E2D";
    narrow +=
        "\x81"
        "a\xE9\x90";
    defaulted +=
        "\x81"
        "a\xE9?";
  }
  EXPECT_EQ(code_page.to_ansi(wide), defaulted);
  std::u16string read = wide;
  for (std::size_t i = 3; i < read.size(); i += 4) read[i] = u'\u0090';
  EXPECT_EQ(code_page.from_ansi(narrow), read);
}

TEST(CodePage, UnknownCodePageFailsOnlyTheWayOut) {
  CodePage code_page(0);
  EXPECT_FALSE(code_page.is_available());
  EXPECT_EQ(code_page.to_ansi(u"abc"), std::nullopt);
  EXPECT_EQ(code_page.from_ansi("a\xE9"), u"a\u00E9");
}

TEST(CodePage, NumberComesFromTheEnvironment) {
  const struct {
    std::optional<std::string> setting;
    int code_page;
  } cases[] = {{std::nullopt, 1252}, {"", 1252}, {"936", 936}, {"65001", 65001},
               {"GBK", 936},         {"12x", 0}, {"-5", 0}};
  for (const auto& c : cases) {
    testing::ScopedEnvironment setting("MORVEX_CODEPAGE", c.setting);
    EXPECT_EQ(code_page_from_environment(), c.code_page) << c.setting.value_or("(unset)");
  }
}

}  // namespace
}  // namespace morvex
