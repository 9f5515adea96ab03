/*
 * Widens bytes into UTF-16 units up to the first line feed, zero byte or 0x1A. The answer gives
 * the count of units before that stop, which stop it was, and whether a byte of 0x80 or above came
 * before it. The SSE2 scan takes whole chunks of 16 bytes and hands the remainder to the portable
 * loop, so both give the same answer.
 */
#include "download/line_scan.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvex {
namespace {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kEndOfText = 0x1A;

// Callers pass only a byte already found to be a stop, so the default case means zero.
ScanStop stop_at(unsigned char byte) {
  switch (byte) {
    case kLineFeed:
      return ScanStop::line_feed;
    case kEndOfText:
      return ScanStop::end_of_text;
    default:
      return ScanStop::zero;
  }
}

}  // namespace

LineScan scan_line_portable(const char* bytes, std::size_t size, char16_t* out,
                            const char16_t* high_table) {
  // Gathers the bits of the bytes passed; it reaches 0x80 exactly when one of them did, which
  // saves a branch per byte.
  unsigned char any = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    // All three stops lie at or below 0x1A; most bytes are above it.
    if (byte <= kEndOfText && (byte == kLineFeed || byte == kEndOfText || byte == 0)) {
      return {i, stop_at(byte), any >= 0x80};
    }
    any |= byte;
    out[i] = byte >= 0x80 && high_table != nullptr ? high_table[byte] : byte;
  }
  return {size, ScanStop::block_end, any >= 0x80};
}

#ifdef __SSE2__

namespace {

// Puts the table's unit for each byte whose bit is set in `high`.
void map_high_bytes(const char* bytes, char16_t* out, unsigned high, const char16_t* high_table) {
  while (high != 0) {
    const unsigned at = static_cast<unsigned>(__builtin_ctz(high));
    out[at] = high_table[static_cast<unsigned char>(bytes[at])];
    // Clears the lowest set bit: 0110 becomes 0100, then 0, which ends the loop.
    high &= high - 1;
  }
}

}  // namespace

LineScan scan_line_sse2(const char* bytes, std::size_t size, char16_t* out,
                        const char16_t* high_table) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i line_feed = _mm_set1_epi8(static_cast<char>(kLineFeed));
  const __m128i end_of_text = _mm_set1_epi8(static_cast<char>(kEndOfText));
  bool high = false;
  std::size_t i = 0;
  // Whole chunks are written even when a stop comes early, so out needs room for size units.
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // Widened whole; what lies past a stop is left for the caller to overwrite.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, line_feed), _mm_cmpeq_epi8(chunk, zero)),
                     _mm_cmpeq_epi8(chunk, end_of_text));
    const unsigned stop_bits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    // The mask takes each byte's top bit, which is set just for 0x80 and above, so no compare is
    // needed.
    unsigned high_bits = static_cast<unsigned>(_mm_movemask_epi8(chunk));
    if (stop_bits != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(stop_bits));
      // Drops the bytes from the stop on, which are not part of this line. With a stop at 5 the
      // mask is 0x1F and keeps bytes 0 to 4.
      high_bits &= (1u << at) - 1;
      if (high_bits != 0) {
        high = true;
        if (high_table != nullptr) map_high_bytes(bytes + i, out + i, high_bits, high_table);
      }
      return {i + at, stop_at(static_cast<unsigned char>(bytes[i + at])), high};
    }
    if (high_bits != 0) {
      high = true;
      if (high_table != nullptr) map_high_bytes(bytes + i, out + i, high_bits, high_table);
    }
  }
  // Fewer than 16 bytes are left. The length found counts from i, hence the addition: with size 40
  // and a line feed at 35, i is 32 and 3 becomes 35.
  LineScan rest = scan_line_portable(bytes + i, size - i, out + i, high_table);
  rest.length += i;
  rest.high = rest.high || high;
  return rest;
}

#endif

LineScan scan_line(const char* bytes, std::size_t size, char16_t* out, const char16_t* high_table) {
#ifdef __SSE2__
  return scan_line_sse2(bytes, size, out, high_table);
#else
  return scan_line_portable(bytes, size, out, high_table);
#endif
}

}  // namespace morvex
