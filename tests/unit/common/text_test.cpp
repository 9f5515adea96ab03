#include "common/text.h"

#include <gtest/gtest.h>

#include <set>

namespace morvex {
namespace {

TEST(WideSpace, IsExactlyTheWindowsTable) {
  const std::set<char16_t> spaces = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                     0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                                     0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                     0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const char16_t c = static_cast<char16_t>(unit);
    EXPECT_EQ(is_wide_space(c), spaces.count(c) == 1) << std::hex << unit;
  }
}

TEST(Trim, RemovesOuterWhiteSpaceOnly) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"  Version_Start\t", u"Version_Start"},
      {u" \t \r\n", u""},
      {u"", u""},
      {u"\u00A0a b\u00A0", u"a b"},
      {u"\u3000x\u2028", u"x"},
      {u"\u200Bx", u"\u200Bx"},  // zero-width space is not white space
      {u"a \t b", u"a \t b"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << to_utf8(c.in);
}

TEST(ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(to_utf8(u"A\u00E9\u4E2D"), "A\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  // Each lone surrogate is one U+FFFD: a low one first, a high one at the
  // end, a high one before a character that is not a low surrogate.
  const std::u16string lone = {0xDC00, u'a', 0xD800, 0xD800, u'b', 0xD800};
  EXPECT_EQ(to_utf8(lone),
            "\xEF\xBF\xBD"
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

struct Utf8Case {
  std::string bytes;
  std::u16string text;
};

TEST(Utf8Decoder, InvalidSequencesBecomeReplacementCharacters) {
  const Utf8Case cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},
      {"a\xE4\xB8", u"a\uFFFD"},  // truncated at the end
      {"\xE4\xB8"
       "a",
       u"\uFFFD"
       "a"},                                              // truncated before ASCII
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\x80"
       "x",
       u"\uFFFD"
       "x"},                          // a stray continuation byte
      {"\xE0\x80", u"\uFFFD\uFFFD"},  // E0 cannot go on with 80
      {"\xF0\x9F\x98"
       "x",
       u"\uFFFD"
       "x"},  // three of four bytes: one subpart
      // The Unicode Standard's own example of maximal subparts.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(decode_utf8(c.bytes), c.text) << c.bytes;
  }
}

TEST(Utf8Decoder, KeepingBytesEachIllFormedByteStandsForItself) {
  const Utf8Case cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF", u"a\xDCFF"},
      {"a\xFE", u"a\xDCFE"},  // apart from the one above, though both are U+FFFD decoded
      {"\xC0\xAF", u"\xDCC0\xDCAF"},
      {"\xE4\xB8"
       "a",
       u"\xDCE4\xDCB8"
       "a"},
      {"", u""},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(decode_utf8_keeping_bytes(c.bytes), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace morvex
