// The thread's ANSI code page as a table of 256 units, for a code page of
// one byte a character (Windows-1252 and its kin), taken from the
// platform's own conversion.
#ifndef MORVEX_DOWNLOAD_SINGLE_BYTE_TABLE_H
#define MORVEX_DOWNLOAD_SINGLE_BYTE_TABLE_H

#include <array>
#include <optional>

#include "platform/platform.h"

namespace morvex {

using SingleByteTable = std::array<char16_t, 256>;

// The unit from_ansi makes of each byte, when it makes one unit of every
// byte, whatever stands beside it, and leaves the bytes below 0x80 as they
// are: then converting a line byte by byte through the table gives what
// from_ansi gives for the whole line. Nothing for a code page whose
// characters take two bytes (932, 936, ...) or for UTF-8. Unit 0 is unused.
std::optional<SingleByteTable> single_byte_table(Platform& platform);

// The table of one platform's code page, learnt at the first call and kept
// for every later one: readers of several files through the same platform
// then learn it once (the conversions it takes are many times those of a
// short file).
class LearntCodePage {
 public:
  // The table, or null for a code page that has none.
  const SingleByteTable* table(Platform& platform);

 private:
  bool learnt_ = false;
  std::optional<SingleByteTable> table_;
};

}  // namespace morvex

#endif
