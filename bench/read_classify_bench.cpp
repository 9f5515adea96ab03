// Figure 1: reading and classifying a download file against a bare loop that
// only splits the same bytes into lines. Both read through the same
// platform: the console platform on a real file (in the page cache after the
// first pass), and the scripted platform with the file served from memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bare_line_loop.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download_file_maker.h"
#include "figure_reporter.h"
#include "platform/make_platform.h"
#include "scripted_platform.h"
#include "temp_folder.h"

namespace morvex::bench {
namespace {

// The reader refuses a download file larger than 64 MiB (67.1 MB).
constexpr std::array<std::size_t, 3> kMegabytes = {1, 10, 60};
constexpr std::size_t kMegabyte = 1000 * 1000;

// The scripted platform (its Latin-1 code page) reading files straight from
// memory: its own files are copied at every opening, which would weigh on
// both sides alike and hide the difference.
class MemoryPlatform final : public morvex::testing::ScriptedPlatform {
 public:
  void add_file(const std::string& narrow_path, std::string bytes) {
    files_[narrow_path] = std::move(bytes);
  }

  std::unique_ptr<SequentialFile> open_for_reading(const char* narrow_path) override {
    auto found = narrow_path ? files_.find(narrow_path) : files_.end();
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
      write_file(folder_.path() / name, bytes);
      path = windows_path(folder_.path() / name);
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

 private:
  bool on_disk_;
  TempFolder folder_{"morvex-bench-read"};
  std::unique_ptr<Platform> platform_;
  std::map<std::size_t, std::u16string> paths_;
  std::map<std::size_t, std::size_t> sizes_;
};

// Hands the memory of the records freed by the benchmark before back to the
// system, so that no benchmark starts on a heap another one fragmented.
void settle_heap() { malloc_trim(0); }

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
  std::u16string line;
  while (reader.next_line(line)) {
    if (classifier.feed(line) != ReadVerdict::continue_reading) break;
  }
  reader.close();
  return record.parameter_lines.size();
}

void read_classify(benchmark::State& state, bool on_disk, std::size_t megabytes) {
  DownloadFiles& files = files_on(on_disk);
  const std::u16string& path = files.path(megabytes);
  settle_heap();
  Platform& platform = files.platform();
  std::size_t parameter_lines = 0;
  for (auto _ : state) {
    parameter_lines = read_and_classify(platform, path);
    benchmark::DoNotOptimize(parameter_lines);
  }
  if (parameter_lines == 0) state.SkipWithError("the reader delivered no parameter line");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.size(megabytes)));
  state.counters["parameter_lines"] = static_cast<double>(parameter_lines);
}

void bare_lines(benchmark::State& state, bool on_disk, std::size_t megabytes) {
  DownloadFiles& files = files_on(on_disk);
  const std::u16string& path = files.path(megabytes);
  settle_heap();
  Platform& platform = files.platform();
  const std::optional<std::string> narrow = platform.to_ansi(path);
  BareLineCount count;
  for (auto _ : state) {
    std::unique_ptr<SequentialFile> file = platform.open_for_reading(narrow->c_str());
    if (!file) {
      state.SkipWithError("cannot open the download file");
      break;
    }
    count = read_lines_bare(*file);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.size(megabytes)));
  state.counters["lines"] = static_cast<double>(count.lines);
}

// The bare loop keeping the lines: each as a string of its own (the floor
// that a record holding each parameter line separately sets), or packed
// into one string (the floor of a record that packs them).
template <typename Keep>
void keeping_lines(benchmark::State& state, bool on_disk, std::size_t megabytes, Keep keep) {
  DownloadFiles& files = files_on(on_disk);
  const std::u16string& path = files.path(megabytes);
  settle_heap();
  Platform& platform = files.platform();
  const std::optional<std::string> narrow = platform.to_ansi(path);
  std::size_t lines = 0;
  for (auto _ : state) {
    std::unique_ptr<SequentialFile> file = platform.open_for_reading(narrow->c_str());
    if (!file) {
      state.SkipWithError("cannot open the download file");
      break;
    }
    lines = keep(*file);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.size(megabytes)));
  state.counters["lines"] = static_cast<double>(lines);
}

void kept_lines(benchmark::State& state, bool on_disk, std::size_t megabytes) {
  keeping_lines(state, on_disk, megabytes,
                [](SequentialFile& file) { return read_lines_kept(file).size(); });
}

void packed_lines(benchmark::State& state, bool on_disk, std::size_t megabytes) {
  keeping_lines(state, on_disk, megabytes,
                [](SequentialFile& file) { return read_lines_packed(file).ends.size(); });
}

std::string name(const char* what, bool on_disk, std::size_t megabytes) {
  return std::string(what) + (on_disk ? "/console_file/" : "/scripted_memory/") +
         std::to_string(megabytes) + "MB";
}

void register_benchmarks() {
  for (bool on_disk : {true, false}) {
    for (std::size_t megabytes : kMegabytes) {
      with_minimum(benchmark::RegisterBenchmark(name("bare_lines", on_disk, megabytes).c_str(),
                                                bare_lines, on_disk, megabytes)
                       ->Unit(benchmark::kMillisecond)
                       ->UseRealTime());
      with_minimum(benchmark::RegisterBenchmark(name("kept_lines", on_disk, megabytes).c_str(),
                                                kept_lines, on_disk, megabytes)
                       ->Unit(benchmark::kMillisecond)
                       ->UseRealTime());
      with_minimum(benchmark::RegisterBenchmark(name("packed_lines", on_disk, megabytes).c_str(),
                                                packed_lines, on_disk, megabytes)
                       ->Unit(benchmark::kMillisecond)
                       ->UseRealTime());
      with_minimum(benchmark::RegisterBenchmark(name("read_classify", on_disk, megabytes).c_str(),
                                                read_classify, on_disk, megabytes)
                       ->Unit(benchmark::kMillisecond)
                       ->UseRealTime());
    }
  }
}

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 1: reading and classifying against the bare line loop (aim: ratio <= 1.5)\n"
         "  further references: the bare loop keeping each line as a UTF-16 string of its\n"
         "  own (kept), or all lines packed in one UTF-16 string (packed)\n";
  char row[200];
  std::snprintf(row, sizeof row, "%-16s %6s %13s %13s %13s %13s %8s %8s %8s\n", "platform", "size",
                "read_classify", "bare_lines", "kept_lines", "packed_lines", "to bare", "to kept",
                "to pack");
  out << row;
  for (bool on_disk : {true, false}) {
    for (std::size_t megabytes : kMegabytes) {
      const auto subject = report.seconds(name("read_classify", on_disk, megabytes));
      const auto bare = report.seconds(name("bare_lines", on_disk, megabytes));
      const auto kept = report.seconds(name("kept_lines", on_disk, megabytes));
      const auto packed = report.seconds(name("packed_lines", on_disk, megabytes));
      if (!subject && !bare) continue;
      const auto shown = [](std::optional<double> seconds) {
        return seconds ? format_seconds(*seconds) : std::string("n/a");
      };
      std::snprintf(row, sizeof row, "%-16s %4zuMB %13s %13s %13s %13s %8s %8s %8s\n",
                    on_disk ? "console_file" : "scripted_memory", megabytes, shown(subject).c_str(),
                    shown(bare).c_str(), shown(kept).c_str(), shown(packed).c_str(),
                    format_ratio(subject, bare).c_str(), format_ratio(subject, kept).c_str(),
                    format_ratio(subject, packed).c_str());
      out << row;
    }
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
