// Figure 5: peak resident memory of a process that reads a download file
// (morvex_read_probe), for growing files, against the same process running
// the bare line loop; both less the probe's own baseline. The benchmark's
// time is that of the whole child process and only shows the run happened.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench_files.h"
#include "download_file_maker.h"
#include "figure_reporter.h"

namespace morvex::bench {
namespace {

// The reader refuses a download file larger than 64 MiB (67.1 MB).
constexpr std::array<std::size_t, 4> kMegabytes = {1, 10, 30, 60};
// Decimal, so the largest file asked for, 60,000,000 bytes, stays under the reader's limit of
// 67,108,864.
constexpr std::size_t kMegabyte = 1000 * 1000;

// Set by main before any benchmark runs. It is not const because run_probe needs a writable
// pointer to it for argv.
std::string probe_path;  // beside this program

// The defaults, no success and a peak of 0, are what run_probe returns when the fork or the wait
// fails.
struct ChildRun {
  bool succeeded = false;
  double peak_bytes = 0;
};

// Runs the probe with the arguments; its peak resident set from wait4.
ChildRun run_probe(const std::vector<std::string>& arguments) {
  // execv wants writable strings and a null pointer at the end. The pointers lead into probe_path
  // and copies, so neither may change between here and the call.
  std::vector<char*> argv;
  argv.push_back(probe_path.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Text still buffered would be copied into the child by the fork and written a second time when
  // freopen flushes its stdout.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    // The probe's count would clutter the report.
    std::freopen("/dev/null", "w", stdout);
    // Returns only on failure. _exit then leaves without running the parent's exit handlers in the
    // child, and status 127 makes the run count as failed.
    execv(probe_path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 gives the usage of this one child. RUSAGE_CHILDREN would give the largest peak of all
  // children so far, and a small file after a large one would show the larger figure.
  if (wait4(child, &status, 0, &usage) != child) return {};
  ChildRun run;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;  // reported in KiB
  return run;
}

// Measured by one idle run at the first call and then kept, so every size and mode is set against
// the same value.
double baseline_bytes() {
  static const double baseline = run_probe({"idle"}).peak_bytes;
  return baseline;
}

// Makes each size when it is first asked for and keeps it, so the three modes read the very same
// file.
class DownloadFiles {
 public:
  const std::string& path(std::size_t megabytes) {
    auto found = paths_.find(megabytes);
    if (found != paths_.end()) return found->second;
    const std::string bytes = make_download_file(megabytes * kMegabyte);
    const auto path = folder_.root() / ("download_" + std::to_string(megabytes) + "MB.dat");
    write_file(path, bytes);
    // The length actually produced, which is what the bytes per input byte are divided by, not the
    // size asked for.
    sizes_[megabytes] = bytes.size();
    return paths_.emplace(megabytes, path.string()).first->second;
  }
  // Asks for the path first, since that call fills sizes_; without it the lookup could add an
  // entry of 0.
  std::size_t size(std::size_t megabytes) {
    path(megabytes);
    return sizes_[megabytes];
  }

 private:
  testing::ScratchFolder folder_{"morvex-bench-memory"};
  std::map<std::size_t, std::string> paths_;
  std::map<std::size_t, std::size_t> sizes_;
};

DownloadFiles& files() {
  static DownloadFiles files;
  return files;
}

// The file and the baseline are ready before the loop. With a peak of 25 MB, a baseline of 5 MB
// and an input of 10 MB, above_baseline is 20 MB and bytes_per_input_byte 2.0.
void peak_memory(benchmark::State& state, const char* mode, std::size_t megabytes) {
  const std::string& path = files().path(megabytes);
  const double baseline = baseline_bytes();
  ChildRun run;
  for (auto _ : state) {
    run = run_probe({mode, path});
    if (!run.succeeded) {
      state.SkipWithError("the probe failed");
      return;
    }
  }
  const double input = static_cast<double>(files().size(megabytes));
  state.counters["input_bytes"] = input;
  state.counters["peak_rss"] = run.peak_bytes;
  state.counters["above_baseline"] = run.peak_bytes - baseline;
  state.counters["bytes_per_input_byte"] = (run.peak_bytes - baseline) / input;
}

std::string name(const char* mode, std::size_t megabytes) {
  return std::string("peak_memory/") + mode + "/" + std::to_string(megabytes) + "MB";
}

void register_benchmarks() {
  for (std::size_t megabytes : kMegabytes) {
    for (const char* mode : {"bare", "widened", "read"}) {
      // One iteration is enough, because the result is a peak of memory and not a time.
      benchmark::RegisterBenchmark(name(mode, megabytes).c_str(), peak_memory, mode, megabytes)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 5: peak resident memory while reading, above the probe's baseline of "
      << baseline_bytes() / 1e6
      << " MB (aim: linear, at most 2.5 bytes per input byte);\n"
         "  widened: the floor (b) of figure 1, bare: the bare line loop\n";
  char row[200];
  std::snprintf(row, sizeof row, "%6s %10s %12s %12s %12s %10s %12s\n", "size", "read (MB)",
                "read (B/B)", "widened (MB)", "widened (B/B)", "bare (MB)", "bare (B/B)");
  out << row;
  for (std::size_t megabytes : kMegabytes) {
    const auto above = [&](const char* mode) {
      return report.counter(name(mode, megabytes), "above_baseline");
    };
    const auto per_byte = [&](const char* mode) {
      return report.counter(name(mode, megabytes), "bytes_per_input_byte");
    };
    if (!above("read") && !above("bare") && !above("widened")) continue;
    // A mode that was filtered out shows as 0 beside those that ran.
    std::snprintf(row, sizeof row, "%4zuMB %10.1f %12.2f %12.1f %12.2f %10.1f %12.3f\n", megabytes,
                  above("read").value_or(0) / 1e6, per_byte("read").value_or(0),
                  above("widened").value_or(0) / 1e6, per_byte("widened").value_or(0),
                  above("bare").value_or(0) / 1e6, per_byte("bare").value_or(0));
    out << row;
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  // The probe lies beside this program.
  std::error_code failed;
  // With the error code given, a failure does not throw but leaves self empty, and the probe is
  // then looked for in the current directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  morvex::bench::probe_path = (self.parent_path() / "morvex_read_probe").string();
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
