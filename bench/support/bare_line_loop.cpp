#include "bare_line_loop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace morvex::bench {
namespace {

// Calls line(bytes) for each line of the file, line feed removed.
template <typename LineSink>
void for_each_line(SequentialFile& file, LineSink&& line_sink) {
  std::vector<char> block(64 * 1024);
  std::string line;
  while (true) {
    const std::optional<std::size_t> got = file.read(block.data(), block.size());
    if (!got || *got == 0) break;
    const char* position = block.data();
    const char* const end = block.data() + *got;
    while (position < end) {
      const void* feed = std::memchr(position, '\n', static_cast<std::size_t>(end - position));
      const char* stop = feed ? static_cast<const char*>(feed) : end;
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

std::vector<std::u16string> read_lines_kept(SequentialFile& file) {
  std::vector<std::u16string> lines;
  for_each_line(file, [&lines](const std::string& line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    lines.emplace_back(bytes, bytes + line.size());
  });
  return lines;
}

PackedLines read_lines_packed(SequentialFile& file) {
  PackedLines packed;
  for_each_line(file, [&packed](const std::string& line) {
    if (packed.size + line.size() > packed.capacity) {
      const std::size_t capacity = std::max(2 * packed.capacity, packed.size + line.size() + 4096);
      // Left uninitialised: every unit is written before it is read.
      std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
      std::copy_n(packed.units.get(), packed.size, grown.get());
      packed.units = std::move(grown);
      packed.capacity = capacity;
    }
    char16_t* out = packed.units.get() + packed.size;
    for (char byte : line) *out++ = static_cast<unsigned char>(byte);
    packed.size += line.size();
    packed.ends.push_back(packed.size);
  });
  return packed;
}

}  // namespace morvex::bench
