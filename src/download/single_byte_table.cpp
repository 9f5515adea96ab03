#include "download/single_byte_table.h"

#include <string>

namespace morvex {
namespace {

// Bytes that follow the first byte of a character of two bytes in the code
// pages of such characters (0x41 in 932, 936, 949, 950 and 1361; 0x31 in
// 1361; 0x81, 0xA1 and 0xBF in UTF-8; the rest at the edges of their
// ranges). Each also stands before every byte of 0x80 and above below.
constexpr unsigned char kFollowers[] = {0x31, 0x41, 0x61, 0x7A, 0x81, 0xA1, 0xBF, 0xFE};

}  // namespace

std::optional<SingleByteTable> single_byte_table(Platform& platform) {
  // First a lead byte of the double-byte code pages and one of UTF-8, each
  // with a follower: most code pages of such characters are told at once,
  // without the conversions below.
  if (platform.from_ansi("\x81\x41\xC3\xA1").size() != 4) return std::nullopt;

  // Every byte on its own, in one conversion.
  std::string bytes;
  for (unsigned byte = 1; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
  const std::u16string units = platform.from_ansi(bytes);
  if (units.size() != bytes.size()) return std::nullopt;
  SingleByteTable table{};
  for (unsigned byte = 1; byte < 256; ++byte) {
    table[byte] = units[byte - 1];
    if (byte < 0x80 && table[byte] != byte) return std::nullopt;
  }

  // Then every byte of 0x80 and above before and after bytes that would
  // make a character of two bytes with it in such a code page: there these
  // pairs come out as fewer units, or as others.
  bytes.clear();
  std::u16string expected;
  for (unsigned high = 0x80; high < 256; ++high) {
    for (unsigned char other : kFollowers) {
      bytes.push_back(static_cast<char>(high));
      bytes.push_back(static_cast<char>(other));
      expected.push_back(table[high]);
      expected.push_back(table[other]);
    }
  }
  if (platform.from_ansi(bytes) != expected) return std::nullopt;
  return table;
}

const SingleByteTable* LearntCodePage::table(Platform& platform) {
  if (!learnt_) {
    table_ = single_byte_table(platform);
    learnt_ = true;
  }
  return table_ ? &*table_ : nullptr;
}

}  // namespace morvex
