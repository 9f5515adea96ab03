#include "download/single_byte_table.h"

#include <string>

namespace morvex {
namespace {

// Bytes that never stand inside a line the reader converts: it ends at a
// line feed, at 0x1A and at a zero byte.
bool stands_in_lines(unsigned byte) { return byte != 0x00 && byte != 0x0A && byte != 0x1A; }

}  // namespace

std::optional<SingleByteTable> single_byte_table(Platform& platform) {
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

  // Then every byte of 0x80 and above before and after every byte that can
  // stand beside it in a line: a code page that takes two bytes together
  // (or UTF-8) makes fewer or other units of some of these pairs.
  bytes.clear();
  std::u16string expected;
  for (unsigned high = 0x80; high < 256; ++high) {
    for (unsigned other = 1; other < 256; ++other) {
      if (!stands_in_lines(other)) continue;
      bytes.push_back(static_cast<char>(high));
      bytes.push_back(static_cast<char>(other));
      expected.push_back(table[high]);
      expected.push_back(table[other]);
    }
  }
  if (platform.from_ansi(bytes) != expected) return std::nullopt;
  return table;
}

}  // namespace morvex
