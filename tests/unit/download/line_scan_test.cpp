/*
 * Compares the block scans with a byte-by-byte model on random input. The function expected spells
 * out the rules, scan_with runs a real scan and brings its output arrays into the same Scanned
 * form, and expect_equal compares the two. Each input is scanned with and without a character
 * table, by the portable scan and, where the build has SSE2, by that one too.
 */
#include "download/line_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace morvex {
namespace {

struct Scanned {
  std::size_t end = 0;
  std::vector<std::uint32_t> stops;
  std::vector<std::uint32_t> highs;
  std::u16string units;  // those before the end
};

template <typename Scan>
Scanned scan_with(Scan scan, const std::string& bytes, std::size_t begin, const char16_t* table) {
  std::vector<std::uint32_t> stops(bytes.size() + 64);
  std::vector<std::uint32_t> highs(bytes.size() + 64);
  std::u16string out(bytes.size(), u'\0');
  const BlockScan result =
      scan(bytes.data(), begin, bytes.size(), out.data(), table, stops.data(), highs.data());
  Scanned scanned;
  scanned.end = result.end;
  // The arrays are longer than the results, so only the counted front part is kept.
  scanned.stops.assign(stops.begin(), stops.begin() + result.stops);
  scanned.highs.assign(highs.begin(), highs.begin() + result.highs);
  // Each unit sits at the index of its byte, so the part in front of begin is skipped.
  scanned.units = out.substr(begin, result.end - begin);
  return scanned;
}

// What the scan must find, one byte at a time.
Scanned expected(const std::string& bytes, std::size_t begin, const char16_t* table) {
  Scanned scanned;
  scanned.end = bytes.size();
  for (std::size_t i = begin; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1A) {
      scanned.end = i;
      break;
    }
    if (byte == '\n' || byte == 0) scanned.stops.push_back(static_cast<std::uint32_t>(i));
    // Without a table a high byte is listed and its unit is the plain value, so 0xE9 gives 0x00E9.
    // With a table it is converted and not listed.
    if (byte >= 0x80 && table == nullptr) scanned.highs.push_back(static_cast<std::uint32_t>(i));
    scanned.units.push_back(byte >= 0x80 && table != nullptr ? table[byte] : byte);
  }
  return scanned;
}

void expect_equal(const Scanned& a, const Scanned& b) {
  EXPECT_EQ(a.end, b.end);
  EXPECT_EQ(a.stops, b.stops);
  EXPECT_EQ(a.highs, b.highs);
  EXPECT_EQ(a.units, b.units);
}

TEST(ScanBlock, EveryVersionFindsTheSameStopsHighBytesAndUnits) {
  std::array<char16_t, 256> table{};
  // Values from 0x0400 up cannot be mistaken for the byte itself: 0x80 gives 0x0480.
  for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(0x0400 + i);
  // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    // Mostly text, with runs of line ends (more than fit in one register's
    // fast path), zero bytes, high bytes and now and then a 0x1A.
    std::string bytes(1 + random() % 300, 'a');
    for (char& byte : bytes) {
      switch (random() % 12) {
        case 0:
          byte = '\n';
          break;
        case 1:
          byte = static_cast<char>(0x80 + random() % 128);
          break;
        case 2:
          byte = random() % 4 == 0 ? '\0' : '\r';
          break;
        case 3:
          if (random() % 20 == 0) byte = '\x1A';
          break;
        default:
          byte = static_cast<char>(0x20 + random() % 95);
          break;
      }
    }
    // A string shorter than 40 bytes grows to 40 line feeds; a longer one keeps its length.
    if (round % 7 == 0) bytes.replace(0, std::min<std::size_t>(bytes.size(), 40), 40, '\n');
    // Stops and high bytes are still counted from the start of the bytes, not from begin.
    const std::size_t begin = random() % 4 == 0 ? random() % bytes.size() : 0;
    for (const char16_t* with :
         {static_cast<const char16_t*>(nullptr), static_cast<const char16_t*>(table.data())}) {
      SCOPED_TRACE(::testing::Message() << "round " << round << (with ? ", with table" : ""));
      const Scanned want = expected(bytes, begin, with);
      expect_equal(scan_with(scan_block_portable, bytes, begin, with), want);
#ifdef __SSE2__
      expect_equal(scan_with(scan_block_sse2, bytes, begin, with), want);
#endif
    }
  }
}

}  // namespace
}  // namespace morvex
