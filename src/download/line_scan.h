// The inner loop of the line reader: one pass over a block's bytes that
// finds where the line ends and whether it holds a byte of 0x80 or above,
// while widening its bytes into UTF-16 units.
#ifndef MORVEX_DOWNLOAD_LINE_SCAN_H
#define MORVEX_DOWNLOAD_LINE_SCAN_H

#include <cstddef>

namespace morvex {

// What ended a scan.
enum class ScanStop {
  block_end,    // the bytes ran out inside the line
  line_feed,    // 0x0A
  end_of_text,  // 0x1A, which ends a text-mode file
  zero,         // 0x00, which ends a line's text
};

struct LineScan {
  std::size_t length = 0;  // bytes before the stop
  ScanStop stop = ScanStop::block_end;
  bool high = false;  // whether one of them is 0x80 or above
};

// Scans bytes[0, size) up to the first line feed, 0x1A or zero byte and
// writes one unit for each byte before it to out[0, length): the byte's own
// value, or for a byte of 0x80 and above high_table[byte] when a table (of
// 256 units) is given. May write further units, never beyond out[size).
// Picks the fastest of the versions below that this build has.
LineScan scan_line(const char* bytes, std::size_t size, char16_t* out, const char16_t* high_table);

// One byte at a time, in plain C++.
LineScan scan_line_portable(const char* bytes, std::size_t size, char16_t* out,
                            const char16_t* high_table);

#ifdef __SSE2__
// Sixteen bytes at a time.
LineScan scan_line_sse2(const char* bytes, std::size_t size, char16_t* out,
                        const char16_t* high_table);
#endif

}  // namespace morvex

#endif
