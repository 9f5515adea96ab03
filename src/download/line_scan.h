// The inner loop of the line reader: one pass over a read block that widens
// its bytes into UTF-16 units and finds the line ends, the zero bytes, the
// bytes of 0x80 and above and a 0x1A byte. Inline, for the reader's loop.
#ifndef MORVEX_DOWNLOAD_LINE_SCAN_H
#define MORVEX_DOWNLOAD_LINE_SCAN_H

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvex {

struct BlockScan {
  std::size_t end = 0;    // where the text ends: at the first 0x1A, else the block's size
  std::size_t stops = 0;  // line feeds and zero bytes recorded
  std::size_t highs = 0;  // bytes of 0x80 and above recorded
};

// Scans bytes[begin, size). For each byte i before the text's end writes a
// unit to out[i]: the byte's own value, or for a byte of 0x80 and above
// high_table[byte] when a table (of 256 units) is given. Records, in order,
// the positions of the line feeds and zero bytes in `stops` and, when no
// table is given, of the bytes of 0x80 and above in `highs`. Each of the
// two arrays needs room for size - begin + 64 positions; positions past
// the counts answered may be written too, as may out[i] up to out[size).
BlockScan scan_block_portable(const char* bytes, std::size_t begin, std::size_t size, char16_t* out,
                              const char16_t* high_table, std::uint32_t* stops,
                              std::uint32_t* highs);
#ifdef __SSE2__
BlockScan scan_block_sse2(const char* bytes, std::size_t begin, std::size_t size, char16_t* out,
                          const char16_t* high_table, std::uint32_t* stops, std::uint32_t* highs);
#endif

// The fastest of the two that this build has.
inline BlockScan scan_block(const char* bytes, std::size_t begin, std::size_t size, char16_t* out,
                            const char16_t* high_table, std::uint32_t* stops,
                            std::uint32_t* highs) {
#ifdef __SSE2__
  return scan_block_sse2(bytes, begin, size, out, high_table, stops, highs);
#else
  return scan_block_portable(bytes, begin, size, out, high_table, stops, highs);
#endif
}

namespace line_scan_detail {

constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kEndOfText = 0x1A;

}  // namespace line_scan_detail

inline BlockScan scan_block_portable(const char* bytes, std::size_t begin, std::size_t size,
                                     char16_t* out, const char16_t* high_table,
                                     std::uint32_t* stops, std::uint32_t* highs) {
  using namespace line_scan_detail;
  BlockScan scan;
  for (std::size_t i = begin; i < size; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    out[i] = byte;
    if (byte >= 0x80) {
      if (high_table != nullptr) {
        out[i] = high_table[byte];
      } else {
        highs[scan.highs++] = static_cast<std::uint32_t>(i);
      }
    } else if (byte <= kEndOfText) {
      if (byte == kEndOfText) {
        scan.end = i;
        return scan;
      }
      if (byte == kLineFeed || byte == 0) stops[scan.stops++] = static_cast<std::uint32_t>(i);
    }
  }
  scan.end = size;
  return scan;
}

#ifdef __SSE2__

namespace line_scan_detail {

inline unsigned lowest_bit(std::uint64_t bits) {
  return static_cast<unsigned>(__builtin_ctzll(bits));
}

// Appends at + the position of each bit set in `bits` to positions[count].
// The first four without a branch, as 64 bytes of a download file seldom
// hold more line ends: each goes to its place whether or not it is one.
inline std::size_t record(std::uint64_t bits, std::size_t at, std::uint32_t* positions,
                          std::size_t count) {
  std::uint32_t* to = positions + count;
  const auto base = static_cast<std::uint32_t>(at);
  std::size_t taken = 0;
  for (int k = 0; k < 4; ++k) {
    // Bit 63 stands in for none; its position is never counted.
    to[k] = base + lowest_bit(bits | (std::uint64_t{1} << 63));
    taken += bits != 0;
    bits &= bits - 1;
  }
  count += taken;
  while (bits != 0) {
    positions[count++] = base + lowest_bit(bits);
    bits &= bits - 1;
  }
  return count;
}

inline void map_high_bytes(const char* bytes, char16_t* out, std::uint64_t bits,
                           const char16_t* high_table) {
  while (bits != 0) {
    const unsigned at = lowest_bit(bits);
    out[at] = high_table[static_cast<unsigned char>(bytes[at])];
    bits &= bits - 1;
  }
}

// The 64 bits of movemask over four chunks of 16 bytes.
inline std::uint64_t mask_of(__m128i a, __m128i b, __m128i c, __m128i d) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
}

}  // namespace line_scan_detail

// Sixteen bytes to a register, 64 at a time.
inline BlockScan scan_block_sse2(const char* bytes, std::size_t begin, std::size_t size,
                                 char16_t* out, const char16_t* high_table, std::uint32_t* stops,
                                 std::uint32_t* highs) {
  using namespace line_scan_detail;
  const __m128i zero = _mm_setzero_si128();
  const __m128i line_feed = _mm_set1_epi8(static_cast<char>(kLineFeed));
  const __m128i end_of_text = _mm_set1_epi8(static_cast<char>(kEndOfText));
  BlockScan scan;
  std::size_t i = begin;
  for (; i + 64 <= size; i += 64) {
    __m128i chunk[4];
    for (std::size_t k = 0; k < 4; ++k) {
      chunk[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16 * k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * k),
                       _mm_unpacklo_epi8(chunk[k], zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * k + 8),
                       _mm_unpackhi_epi8(chunk[k], zero));
    }
    __m128i stop[4];
    for (int k = 0; k < 4; ++k) {
      stop[k] = _mm_or_si128(_mm_cmpeq_epi8(chunk[k], line_feed), _mm_cmpeq_epi8(chunk[k], zero));
    }
    std::uint64_t stop_bits = mask_of(stop[0], stop[1], stop[2], stop[3]);
    // A 0x1A byte and a byte of 0x80 and above are rare: first one test for
    // any in the 64 bytes.
    const __m128i any_end = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk[0], end_of_text), _mm_cmpeq_epi8(chunk[1], end_of_text)),
        _mm_or_si128(_mm_cmpeq_epi8(chunk[2], end_of_text), _mm_cmpeq_epi8(chunk[3], end_of_text)));
    const __m128i any_high =
        _mm_or_si128(_mm_or_si128(chunk[0], chunk[1]), _mm_or_si128(chunk[2], chunk[3]));
    std::uint64_t before_end = ~std::uint64_t{0};
    if (_mm_movemask_epi8(any_end) != 0) {
      const std::uint64_t end_bits =
          mask_of(_mm_cmpeq_epi8(chunk[0], end_of_text), _mm_cmpeq_epi8(chunk[1], end_of_text),
                  _mm_cmpeq_epi8(chunk[2], end_of_text), _mm_cmpeq_epi8(chunk[3], end_of_text));
      before_end = (std::uint64_t{1} << lowest_bit(end_bits)) - 1;
      stop_bits &= before_end;
    }
    scan.stops = record(stop_bits, i, stops, scan.stops);
    if (_mm_movemask_epi8(any_high) != 0) {
      const std::uint64_t high_bits = mask_of(chunk[0], chunk[1], chunk[2], chunk[3]) & before_end;
      if (high_table != nullptr) {
        map_high_bytes(bytes + i, out + i, high_bits, high_table);
      } else {
        scan.highs = record(high_bits, i, highs, scan.highs);
      }
    }
    if (before_end != ~std::uint64_t{0}) {
      scan.end = i + lowest_bit(~before_end);
      return scan;
    }
  }
  const BlockScan rest =
      scan_block_portable(bytes, i, size, out, high_table, stops + scan.stops, highs + scan.highs);
  scan.end = rest.end;
  scan.stops += rest.stops;
  scan.highs += rest.highs;
  return scan;
}

#endif

}  // namespace morvex

#endif
