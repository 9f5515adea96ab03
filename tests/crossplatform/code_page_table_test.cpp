// One table of narrow-text conversions for both flavours. On Windows the
// system's own MultiByteToWideChar / WideCharToMultiByte confirm each row,
// so the Linux flavour is held to what Windows does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/text.h"
#include "platform/make_platform.h"
#include "thread_code_page.h"

namespace morvex {
namespace {

using testing::ThreadCodePage;

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string hex(std::u16string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t unit : text) {
    if (!out.empty()) out += ' ';
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 15];
  }
  return out;
}

struct ConversionCase {
  unsigned code_page;
  const char* what;
  std::string bytes;
  std::u16string text;
};

// Bytes of the code page and the UTF-16 text that MultiByteToWideChar makes
// of them (no flags): nothing is refused, undefined bytes still become
// characters, and a broken double-byte sequence becomes "?".
const ConversionCase kFromAnsi[] = {
    {1252, "ASCII", "Ab1 ~", u"Ab1 ~"},
    {1252, "euro sign and en dash", "\x80\x96", u"\u20AC\u2013"},
    {1252, "the five undefined bytes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    {1252, "no-break space and Latin-1 letters", "\xA0\xE9\xFF", u"\u00A0\u00E9\u00FF"},
    {1252, "an embedded zero byte", std::string("A\0B", 3), std::u16string(u"A\0B", 3)},
    {936, "ASCII", "Ab1 ~", u"Ab1 ~"},
    {936, "two ideographs", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {936, "the euro sign's single byte", "\x80", u"\u20AC"},
    {936, "the undefined single byte", "\xFF", u"\uF8F5"},
    {936, "ideographic space", "\xA1\xA1", u"\u3000"},
    {936, "user-defined areas", "\xAA\xA1\xF8\xA1\xA1\x40\xA7\xA0", u"\uE000\uE234\uE4C6\uE765"},
    {936, "lead byte before a byte that cannot follow it",
     "\x81\x20"
     "A",
     u"?A"},
    {936, "lead byte at the end", "A\xD6", u"A?"},
};

// UTF-16 text and what WideCharToMultiByte makes of it (no flags): the
// nearest character where the code page has a best fit, else "?".
const ConversionCase kToAnsi[] = {
    {1252, "empty text", "", u""},
    {1252, "Latin-1 letter, euro sign, en dash", "\xE9\x80\x96", u"\u00E9\u20AC\u2013"},
    {1252, "the undefined bytes' characters", "\x81\x9D", u"\u0081\u009D"},
    {1252, "ideographs, which it cannot hold", "??", u"\u4E2D\u6587"},
    {1252, "best fit: A with macron", "A", u"\u0100"},
    {1252, "a lone surrogate", "?x", u"\xD800x"},
    {1252, "a character beyond the BMP", "??", u"\U0001F600"},
    {936, "two ideographs", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {936, "euro sign", "\x80", u"\u20AC"},
    {936, "Latin-1 letter", "\xA8\xA6", u"\u00E9"},
    {936, "no-break space, which it cannot hold", "?", u"\u00A0"},
    {936, "best fit: broken bar", "|", u"\u00A6"},
    {936, "user-defined areas and the undefined byte", "\xAA\xA1\xA7\xA0\xFF",
     u"\uE000\uE765\uF8F5"},
    {936, "a lone surrogate", "?x", u"\xDC00x"},
};

// Under the thread's code page, and on a platform made for the code page
// while the thread's is 1252.
TEST(CodePageTable, TextBecomesTheSystemsBytes) {
  for (const ConversionCase& row : kToAnsi) {
    SCOPED_TRACE(std::to_string(row.code_page) + ": " + row.what);
    if (auto reference = testing::system_to_code_page(row.code_page, row.text)) {
      ASSERT_EQ(hex(*reference), hex(row.bytes)) << "the table itself is wrong";
    }
    std::optional<std::string> bytes;
    {
      ThreadCodePage code_page(row.code_page);
      bytes = make_platform()->to_ansi(row.text);
    }
    ThreadCodePage western(1252);
    std::unique_ptr<Platform> for_code_page = make_platform_for_code_page(row.code_page);
    ASSERT_TRUE(for_code_page);
    const std::optional<std::string> bytes_for_code_page = for_code_page->to_ansi(row.text);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(bytes_for_code_page.has_value());
    EXPECT_EQ(hex(*bytes), hex(row.bytes));
    EXPECT_EQ(hex(*bytes_for_code_page), hex(row.bytes));
  }
  EXPECT_FALSE(make_platform_for_code_page(0));
  EXPECT_FALSE(make_platform_for_code_page(1));
}

// UTF-8 (the marked download file) as Windows reads it: each broken
// sequence becomes one U+FFFD and the byte after it is read afresh.
const ConversionCase kFromUtf8[] = {
    {65001, "two- and three-byte characters", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
    {65001, "four bytes: a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {65001, "a byte that never occurs",
     "a\xFF"
     "b",
     u"a\uFFFD"
     "b"},
    {65001, "a sequence cut off by another character", "\xE4\xB8x", u"\uFFFDx"},
    {65001, "a sequence cut off by the end", "a\xE4\xB8", u"a\uFFFD"},
    {65001, "the byte-order mark is a character", "\xEF\xBB\xBFx", u"\uFEFFx"},
};

// The ANSI rows under their code page, the UTF-8 rows through the one
// UTF-8 conversion, whatever the code page.
TEST(CodePageTable, BytesBecomeTheSystemsCharacters) {
  const auto check = [](const ConversionCase& row, bool utf8) {
    SCOPED_TRACE(std::to_string(row.code_page) + ": " + row.what);
    if (auto reference = testing::system_from_code_page(row.code_page, row.bytes)) {
      ASSERT_EQ(hex(*reference), hex(row.text)) << "the table itself is wrong";
    }
    ThreadCodePage code_page(utf8 ? 1252 : row.code_page);
    std::unique_ptr<Platform> platform = make_platform();
    EXPECT_EQ(hex(utf8 ? platform->from_utf8(row.bytes) : platform->from_ansi(row.bytes)),
              hex(row.text));
  };
  for (const ConversionCase& row : kFromAnsi) check(row, false);
  for (const ConversionCase& row : kFromUtf8) check(row, true);
}

}  // namespace
}  // namespace morvex
