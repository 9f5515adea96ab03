/*
 * Checks how text is made fit for a terminal: a table pins exact results for controls, valid UTF-8
 * and ill-formed bytes, then a sweep over all byte values looks for control bytes left over.
 */
#include "common/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace morvex {
namespace {

using namespace std::string_literals;

TEST(EscapeControlCharacters, WritesEveryControlCharacterAsItsCode) {
  // The s suffix keeps the text after a zero byte, where a plain literal would be cut short. Some
  // literals are split after a hex escape, which would otherwise take the digits that follow into
  // its number.
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"Z:\\parts\\EJ-6.prt", "Z:\\parts\\EJ-6.prt"},  // backslashes stay
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\0b"s, "a\\x00b"},
      {"tab\there\r\nnext", "tab\\x09here\\x0d\\x0anext"},
      {"\x1f \x7f ~", "\\x1f \\x7f ~"},
      // C1 controls as UTF-8, CSI among them; U+00A0 and above stay.
      {"\xc2\x80 \xc2\x9b"
       "31m \xc2\x9f \xc2\xa0 \xc3\xbc",
       "\\x80 \\x9b"
       "31m \\x9f \xc2\xa0 \xc3\xbc"},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
      // Bytes outside a well-formed sequence, a lone 8-bit CSI among them.
      {"\x9b"
       "31m",
       "\\x9b"
       "31m"},
      {"\xc2", "\\xc2"},
      {"\xc2x", "\\xc2x"},
      {"\xe2\x82", "\\xe2\\x82"},
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_control_characters(c.in), c.out) << c.in;
  }
}

TEST(EscapeControlCharacters, LeavesNoControlByteAtAll) {
  std::string every_byte;
  for (int byte = 0; byte < 256; ++byte) every_byte.push_back(static_cast<char>(byte));
  // The two prefixes are unfinished sequences, so the zero byte after them must still be escaped
  // and not be swallowed as their continuation.
  for (const std::string& text : {every_byte, "\xc2"s + every_byte, "\xe2\x82"s + every_byte}) {
    for (const char c : escape_control_characters(text)) {
      // Where char is signed, bytes from 0x80 up would be negative and fail the comparison.
      const unsigned char byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << static_cast<int>(byte);
    }
  }
}

}  // namespace
}  // namespace morvex
