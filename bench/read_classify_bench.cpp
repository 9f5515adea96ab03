// Figure 1: reading and classifying a download file against the floors of
// any reader: (a) a loop that only finds the line ends, (b) one that finds
// them and widens the bytes into one UTF-16 buffer it keeps. All read
// through the same platform: the console platform on a real file, warm (in
// the page cache) and cold (dropped from it before every pass), and the
// in-memory platform of the tests with the file served from memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bare_line_loop.h"
#include "bench_files.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download_file_maker.h"
#include "figure_reporter.h"
#include "fresh_pages.h"
#include "memory_platform.h"
#include "page_cache.h"
#include "platform/make_platform.h"

namespace morvex::bench {
namespace {

// The reader refuses a download file larger than 64 MiB (67.1 MB).
constexpr std::array<std::size_t, 3> kMegabytes = {1, 10, 60};
constexpr std::size_t kMegabyte = 1000 * 1000;

// The tests' in-memory platform (code page 1252, converted as the Linux
// platform converts it) reading files straight from memory: its own files are copied at every
// opening, which would weigh on both sides alike and hide the difference.
class MemoryPlatform final : public morvex::testing::MemoryPlatform {
 public:
  void add_file(const std::string& narrow_path, std::string bytes) {
    files_[narrow_path] = std::move(bytes);
  }

  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override {
    const std::optional<std::string> narrow_path = to_ansi(path);
    auto found = narrow_path ? files_.find(*narrow_path) : files_.end();
    if (found == files_.end()) return nullptr;
    return std::make_unique<MemoryFile>(found->second);
  }

 private:
  class MemoryFile final : public SequentialFile {
   public:
    explicit MemoryFile(std::string_view bytes) : size_(bytes.size()), rest_(bytes) {}
    std::optional<std::size_t> read(char* buffer, std::size_t size) override {
      const std::size_t n = std::min(size, rest_.size());
      std::memcpy(buffer, rest_.data(), n);
      rest_.remove_prefix(n);
      return n;
    }
    std::optional<std::uint64_t> size() override { return size_; }

   private:
    std::size_t size_;
    std::string_view rest_;
  };

  std::map<std::string, std::string> files_;
};

// Where the files of one platform live; each is made on first use, so that
// a filtered run makes only what it reads.
class DownloadFiles {
 public:
  explicit DownloadFiles(bool on_disk) : on_disk_(on_disk) {}

  Platform& platform() {
    if (!platform_) {
      if (on_disk_) {
        platform_ = make_platform();
      } else {
        platform_ = std::make_unique<MemoryPlatform>();
      }
    }
    return *platform_;
  }

  const std::u16string& path(std::size_t megabytes) {
    auto found = paths_.find(megabytes);
    if (found != paths_.end()) return found->second;
    const std::string bytes = make_download_file(megabytes * kMegabyte);
    const std::string name = "download_" + std::to_string(megabytes) + "MB.dat";
    std::u16string path;
    if (on_disk_) {
      write_file(folder_.root() / name, bytes);
      path = windows_path(folder_.root() / name);
    } else {
      path = u"C:\\catalogue\\" + std::u16string(name.begin(), name.end());
      static_cast<MemoryPlatform&>(platform()).add_file("C:\\catalogue\\" + name, bytes);
    }
    sizes_[megabytes] = bytes.size();
    return paths_.emplace(megabytes, path).first->second;
  }

  std::size_t size(std::size_t megabytes) {
    path(megabytes);
    return sizes_[megabytes];
  }

  // Where a file on disk lies.
  std::filesystem::path native(std::size_t megabytes) {
    path(megabytes);
    return folder_.root() / ("download_" + std::to_string(megabytes) + "MB.dat");
  }

 private:
  bool on_disk_;
  testing::ScratchFolder folder_{"morvex-bench-read"};
  std::unique_ptr<Platform> platform_;
  std::map<std::size_t, std::u16string> paths_;
  std::map<std::size_t, std::size_t> sizes_;
};

DownloadFiles& files_on(bool on_disk) {
  static DownloadFiles disk(true);
  static DownloadFiles memory(false);
  return on_disk ? disk : memory;
}

// What the driver does with the file up to its closing, record included.
std::size_t read_and_classify(Platform& platform, const std::u16string& path) {
  DownloadRecord record;
  LineClassifier classifier(record, [](const std::u16string&, const std::u16string&) {
    return ReadVerdict::continue_reading;
  });
  DownloadLineReader reader(platform);
  if (!reader.open(path)) return 0;
  std::u16string_view line;
  while (reader.next_line(record.parameter_lines, line)) {
    if (classifier.feed(line) != ReadVerdict::continue_reading) break;
  }
  reader.close();
  return record.parameter_lines.size();
}

// How a file is read: from the page cache, from the disk, or from memory.
enum class Source { warm_file, cold_file, memory };

constexpr std::array<Source, 3> kSources = {Source::warm_file, Source::cold_file, Source::memory};

const char* source_name(Source source) {
  switch (source) {
    case Source::warm_file:
      return "console_file";
    case Source::cold_file:
      return "console_file_cold";
    case Source::memory:
      break;
  }
  return "scripted_memory";
}

// Runs one reading loop over the file; `read` opens and reads it once and
// answers the lines it saw. A cold source drops the file from the page
// cache before each pass, untimed, and counts what stayed there.
template <typename Read>
void reading(benchmark::State& state, Source source, std::size_t megabytes, Read read) {
  DownloadFiles& files = files_on(source != Source::memory);
  const std::u16string& path = files.path(megabytes);
  Platform& platform = files.platform();
  std::size_t lines = 0;
  double resident = 0;
  for (auto _ : state) {
    // Every pass on fresh pages, as a one-shot import reads.
    state.PauseTiming();
    clear_heap();
    std::optional<double> left;
    if (source == Source::cold_file) left = drop_from_page_cache(files.native(megabytes));
    state.ResumeTiming();
    if (source == Source::cold_file) {
      if (!left) {
        state.SkipWithError("cannot drop the file from the page cache");
        break;
      }
      resident += *left;
    }
    lines = read(platform, path);
    if (lines == 0) {
      state.SkipWithError("no line was read");
      break;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.size(megabytes)));
  state.counters["lines"] = static_cast<double>(lines);
  if (source == Source::cold_file && state.iterations() > 0) {
    state.counters["resident_after_drop"] = resident / static_cast<double>(state.iterations());
  }
}

// A reference loop over the platform's own file.
template <typename Loop>
auto reference(Loop loop) {
  return [loop](Platform& platform, const std::u16string& path) -> std::size_t {
    std::unique_ptr<SequentialFile> file = platform.open_for_reading(path);
    return file ? loop(*file) : 0;
  };
}

void read_classify(benchmark::State& state, Source source, std::size_t megabytes) {
  reading(state, source, megabytes, read_and_classify);
}

void line_ends(benchmark::State& state, Source source, std::size_t megabytes) {
  reading(state, source, megabytes, reference(count_line_ends));
}

void widened_lines(benchmark::State& state, Source source, std::size_t megabytes) {
  reading(state, source, megabytes,
          reference([](SequentialFile& file) { return read_lines_widened(file).ends.size(); }));
}

void bare_lines(benchmark::State& state, Source source, std::size_t megabytes) {
  reading(state, source, megabytes,
          reference([](SequentialFile& file) { return read_lines_bare(file).lines; }));
}

void packed_lines(benchmark::State& state, Source source, std::size_t megabytes) {
  reading(state, source, megabytes,
          reference([](SequentialFile& file) { return read_lines_packed(file).ends.size(); }));
}

std::string name(const char* what, Source source, std::size_t megabytes) {
  return std::string(what) + "/" + source_name(source) + "/" + std::to_string(megabytes) + "MB";
}

using Loop = void (*)(benchmark::State&, Source, std::size_t);

void register_benchmarks() {
  struct Named {
    const char* name;
    Loop loop;
    bool cold_too;
  };
  // The older references (bare: each line copied into a byte string; packed:
  // those copies widened into one buffer) only warm, to show the history.
  const Named loops[] = {{"line_ends", line_ends, true},
                         {"widened_lines", widened_lines, true},
                         {"bare_lines", bare_lines, false},
                         {"packed_lines", packed_lines, false},
                         {"read_classify", read_classify, true}};
  for (Source source : kSources) {
    for (std::size_t megabytes : kMegabytes) {
      for (const Named& loop : loops) {
        if (source == Source::cold_file && !loop.cold_too) continue;
        with_minimum(benchmark::RegisterBenchmark(name(loop.name, source, megabytes).c_str(),
                                                  loop.loop, source, megabytes)
                         ->Unit(benchmark::kMillisecond)
                         ->UseRealTime());
      }
    }
  }
}

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 1: reading and classifying against (a) finding the line ends only and (b)\n"
         "  finding them and widening into one kept UTF-16 buffer (aim: at most 2 times (a)\n"
         "  and 1.2 times (b)); bare and packed: the older references, warm only\n";
  char row[240];
  std::snprintf(row, sizeof row, "%-18s %6s %13s %11s %11s %11s %11s %7s %7s\n", "source", "size",
                "read_classify", "(a) ends", "(b) widened", "bare", "packed", "to (a)", "to (b)");
  out << row;
  const auto shown = [](std::optional<double> seconds) {
    return seconds ? format_seconds(*seconds) : std::string("n/a");
  };
  for (Source source : kSources) {
    for (std::size_t megabytes : kMegabytes) {
      const auto subject = report.seconds(name("read_classify", source, megabytes));
      const auto ends = report.seconds(name("line_ends", source, megabytes));
      const auto widened = report.seconds(name("widened_lines", source, megabytes));
      const auto bare = report.seconds(name("bare_lines", source, megabytes));
      const auto packed = report.seconds(name("packed_lines", source, megabytes));
      if (!subject && !ends && !widened) continue;
      std::snprintf(row, sizeof row, "%-18s %4zuMB %13s %11s %11s %11s %11s %7s %7s\n",
                    source_name(source), megabytes, shown(subject).c_str(), shown(ends).c_str(),
                    shown(widened).c_str(), shown(bare).c_str(), shown(packed).c_str(),
                    format_ratio(subject, ends).c_str(), format_ratio(subject, widened).c_str());
      out << row;
    }
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  morvex::bench::map_large_blocks_afresh();
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
