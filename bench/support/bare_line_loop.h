// The reference for reading a download file: the same bytes from the same
// kind of file, split at line feeds into a reused byte string, and nothing
// else (no conversion, no trimming, nothing kept).
#ifndef MORVEX_BENCH_SUPPORT_BARE_LINE_LOOP_H
#define MORVEX_BENCH_SUPPORT_BARE_LINE_LOOP_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex::bench {

struct BareLineCount {
  std::size_t lines = 0;
  std::size_t bytes = 0;  // line bytes, line feeds not counted
};

// Reads the file to its end in blocks of 64 KiB.
BareLineCount read_lines_bare(SequentialFile& file);

// The same loop, keeping each line as a UTF-16 string of its own in a
// vector, each byte widened to one unit: the least a reader must do to hold
// the lines as the download record does.
std::vector<std::u16string> read_lines_kept(SequentialFile& file);

// The lines kept packed instead: all their units in one buffer that grows
// by doubling, and where each line ends. The floor of a record that holds
// its lines that way.
struct PackedLines {
  std::unique_ptr<char16_t[]> units;
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::vector<std::size_t> ends;
};
PackedLines read_lines_packed(SequentialFile& file);

}  // namespace morvex::bench

#endif
