// Figure 5: peak resident memory of a process that reads a download file
// (morvex_read_probe), for growing files, against the same process running
// the bare line loop; both less the probe's own baseline. The benchmark's
// time is that of the whole child process and only shows the run happened.
//
// Figure 5b: peak resident memory of morvex-check on a file of four
// million empty expression lines, in each format, against morvex-host
// importing the same file (the checker runs that import too, and tells one
// finding for the four million refused edits).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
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

std::string probe_path;       // beside this program
std::string programs_folder;  // of this program, morvex-check and morvex-host

// The defaults, no success and a peak of 0, are what run_probe returns when the fork or the wait
// fails.
struct ChildRun {
  bool succeeded = false;
  double peak_bytes = 0;
};

// Runs the program with the arguments, in folder when one is given and with
// input as its standard input (else none), writing its standard output to
// output (else nowhere); its peak resident set from wait4. ok_status: the
// exit status of a run that succeeded.
ChildRun run_program(std::string program, const std::vector<std::string>& arguments,
                     const std::string& folder = "", const std::string& input = "/dev/null",
                     int ok_status = 0, const std::string& output = "/dev/null") {
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    // What the program writes would clutter the report.
    if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen(input.c_str(), "r", stdin) ||
        (!folder.empty() && chdir(folder.c_str()) != 0)) {
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child) return {};
  ChildRun run;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == ok_status;
  run.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;  // reported in KiB
  return run;
}

ChildRun run_probe(const std::vector<std::string>& arguments) {
  return run_program(probe_path, arguments);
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

// Four million empty lines among the expression lines of a file that
// imports, its template and the host's answers in one folder, the host's
// work assembly in a folder of its own.
constexpr std::size_t kEmptyLines = 4'000'000;

class EmptyLinesScene {
 public:
  EmptyLinesScene() {
    std::string file =
        "Version_Start\n2.00.0000\nhttps://vendor.example/u\nVersion_End\nQuorinVozi_Start\n"
        "EJP\nEJP-6\nPIN\n";
    file.append(kEmptyLines, '\n');
    file +=
        "D=6\nL=150\n0\n0\n1\nEJP\nhttps://vendor.example/p.png\nPin\nVozi\n1.2210\n3 days\n"
        "QuorinVozi_End\n";
    download = folder_.write("empty_lines.dat", file).string();
    folder_.write(
        "PIN.prt",
        R"({"expressions": [{"name": "D", "formula": "4"}, {"name": "L", "formula": "100"}]})");
    // The import saves its part beside the work assembly, where the checker
    // would find it already imported.
    folder_.write("host/top.prt", "{}");
    answers = folder_.write("answers.txt", download + "\n10 20 30\ndone\n").string();
  }
  std::string folder() const { return folder_.root().string(); }
  // Where a run's report is written, outside the folder the checker reads.
  std::string report() const { return (folder_.root() / "host" / "report.txt").string(); }
  std::string host_folder() const { return (folder_.root() / "host").string(); }

  std::string download;
  std::string answers;

 private:
  testing::ScratchFolder folder_{"morvex-bench-memory-check"};
};

EmptyLinesScene& empty_lines_scene() {
  static EmptyLinesScene scene;
  return scene;
}

// "import" is morvex-host's import; any other, morvex-check in that format
// (it exits 1: every empty line is a refused edit).
void checker_memory(benchmark::State& state, const char* what) {
  const EmptyLinesScene& scene = empty_lines_scene();
  const bool import = std::string(what) == "import";
  ChildRun run;
  for (auto _ : state) {
    run = import
              ? run_program(programs_folder + "/morvex-host", {"--work", "top.prt"},
                            scene.host_folder(), scene.answers)
              : run_program(programs_folder + "/morvex-check", {"--format", what, scene.download},
                            scene.folder(), "/dev/null", 1, scene.report());
    if (!run.succeeded) {
      state.SkipWithError("the program failed");
      return;
    }
  }
  state.counters["peak_rss"] = run.peak_bytes;
  if (!import) {
    std::error_code error;
    state.counters["report_bytes"] =
        static_cast<double>(std::filesystem::file_size(scene.report(), error));
  }
}

constexpr const char* kCheckerRuns[] = {"import", "gcc", "text", "json", "sarif"};

std::string name(const char* mode, std::size_t megabytes) {
  return std::string("peak_memory/") + mode + "/" + std::to_string(megabytes) + "MB";
}

std::string checker_name(const char* what) { return std::string("checker_memory/") + what; }

void register_benchmarks() {
  for (const char* what : kCheckerRuns) {
    benchmark::RegisterBenchmark(checker_name(what).c_str(), checker_memory, what)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (std::size_t megabytes : kMegabytes) {
    for (const char* mode : {"bare", "widened", "read"}) {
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
    std::snprintf(row, sizeof row, "%4zuMB %10.1f %12.2f %12.1f %12.2f %10.1f %12.3f\n", megabytes,
                  above("read").value_or(0) / 1e6, per_byte("read").value_or(0),
                  above("widened").value_or(0) / 1e6, per_byte("widened").value_or(0),
                  above("bare").value_or(0) / 1e6, per_byte("bare").value_or(0));
    out << row;
  }
  const std::optional<double> import = report.counter(checker_name("import"), "peak_rss");
  if (!import) return;
  out << "Figure 5b: peak resident memory of morvex-check on " << kEmptyLines / 1'000'000
      << " million empty lines, against morvex-host's import of the file (aim: at most the "
         "import's), and the size of its report (aim: bounded)\n";
  for (const char* what : kCheckerRuns) {
    const std::optional<double> peak = report.counter(checker_name(what), "peak_rss");
    if (!peak) continue;
    const std::optional<double> bytes = report.counter(checker_name(what), "report_bytes");
    std::snprintf(
        row, sizeof row, "  %-28s %8.1f MB %5.2f of the import%s\n",
        std::string(what) == "import" ? "morvex-host import"
                                      : ("morvex-check --format " + std::string(what)).c_str(),
        *peak / 1e6, *peak / *import,
        bytes ? (", report " + std::to_string(static_cast<long long>(*bytes)) + " B").c_str() : "");
    out << row;
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  // The probe lies beside this program.
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  morvex::bench::probe_path = (self.parent_path() / "morvex_read_probe").string();
  morvex::bench::programs_folder = self.parent_path().string();
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
