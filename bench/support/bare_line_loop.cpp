/*
 * Reads a SequentialFile block by block to its end in four ways that differ in the work done for
 * each line. Two go through for_each_line, which gathers a line in a byte string before handing it
 * on; the other two search the block in place and keep track themselves of a line left open at its
 * end. In all four a failed read ends the loop just as the end of the file does, a last line
 * without a line feed still counts, and a carriage return stays part of its line.
 */
#include "bare_line_loop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace morvex::bench {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// Makes room for `more` units at the end, doubling the buffer.
void reserve_more(PackedLines& packed, std::size_t more) {
  if (packed.size + more <= packed.capacity) return;
  // From capacity 0, a request for 100 units gives 4196; once the buffer is large the doubling
  // wins, which keeps the total copying proportional to the final size.
  const std::size_t capacity = std::max(2 * packed.capacity, packed.size + more + 4096);
  // Left uninitialised: every unit is written before it is read.
  std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
  std::copy_n(packed.units.get(), packed.size, grown.get());
  packed.units = std::move(grown);
  packed.capacity = capacity;
}

// Calls line(bytes) for each line of the file, line feed removed.
template <typename LineSink>
void for_each_line(SequentialFile& file, LineSink&& line_sink) {
  std::vector<char> block(kBlockSize);
  std::string line;
  while (true) {
    const std::optional<std::size_t> got = file.read(block.data(), block.size());
    if (!got || *got == 0) break;
    const char* position = block.data();
    const char* const end = block.data() + *got;
    while (position < end) {
      const void* feed = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
      const char* stop = feed ? static_cast<const char*>(feed) : end;
      // Appends, because the line may have begun in an earlier block: "ab" at the end of one block
      // and "c\n" at the start of the next reach the sink once, as "abc".
      line.append(position, stop);
      position = stop;
      if (feed) {
        line_sink(line);
        line.clear();
        ++position;
      }
    }
  }
  if (!line.empty()) line_sink(line);
}

}  // namespace

BareLineCount read_lines_bare(SequentialFile& file) {
  BareLineCount count;
  for_each_line(file, [&count](const std::string& line) {
    benchmark::DoNotOptimize(line.data());
    count.bytes += line.size();
    ++count.lines;
  });
  return count;
}

PackedLines read_lines_packed(SequentialFile& file) {
  PackedLines packed;
  for_each_line(file, [&packed](const std::string& line) {
    reserve_more(packed, line.size());
    char16_t* out = packed.units.get() + packed.size;
    // Without the cast a signed char would be sign-extended: byte 0xE4 must become 0x00E4, not
    // 0xFFE4.
    for (char byte : line) *out++ = static_cast<unsigned char>(byte);
    packed.size += line.size();
    packed.ends.push_back(packed.size);
  });
  return packed;
}

std::size_t count_line_ends(SequentialFile& file) {
  std::vector<char> block(kBlockSize);
  std::size_t lines = 0;
  bool open_line = false;
  while (true) {
    const std::optional<std::size_t> got = file.read(block.data(), block.size());
    if (!got || *got == 0) break;
    const char* position = block.data();
    const char* const end = block.data() + *got;
    while (const void* feed =
               std::memchr(position, '\n', static_cast<std::size_t>(end - position))) {
      ++lines;
      position = static_cast<const char*>(feed) + 1;
    }
    // Set anew for each block, so only the last one decides: "a\nb" has one feed and an open line,
    // which makes 2, while "a\n" makes 1.
    open_line = position < end;
  }
  return lines + (open_line ? 1 : 0);
}

WidenedLines read_lines_widened(SequentialFile& file) {
  std::vector<char> block(kBlockSize);
  WidenedLines widened;
  // No line takes more units than it has bytes; lines are rarely shorter
  // than 16 bytes (the reader's own reservation).
  if (const std::optional<std::uint64_t> size = file.size()) {
    widened.units.reserve(static_cast<std::size_t>(*size) + 1);
    widened.ends.reserve(static_cast<std::size_t>(*size) / 16);
  }
  std::size_t last_end = 0;
  while (true) {
    const std::optional<std::size_t> got = file.read(block.data(), block.size());
    if (!got || *got == 0) break;
    const char* position = block.data();
    const char* const end = block.data() + *got;
    // Growing may move the buffer, so both `out` and `start` are taken after it. A block of n
    // bytes yields at most n units, so the inner loop needs no check for room.
    char16_t* out = widened.units.make_room(*got);
    char16_t* const start = widened.units.data();
    while (position < end) {
      const void* feed = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
      const char* const stop = feed ? static_cast<const char*>(feed) : end;
      for (; position < stop; ++position) *out++ = static_cast<unsigned char>(*position);
      if (feed) {
        last_end = static_cast<std::size_t>(out - start);
        widened.ends.push_back(last_end);
        ++position;
      }
    }
    // The units written past the old size count only from here on; the next make_room would
    // otherwise hand out the same place again.
    widened.units.resize_within_room(static_cast<std::size_t>(out - start));
  }
  // Units behind the last recorded end are a line without a feed: "ab\ncd" gives the ends 2 and 4.
  if (widened.units.size() > last_end) widened.ends.push_back(widened.units.size());
  return widened;
}

}  // namespace morvex::bench
