// Figure 4: one invocation as NX makes it: load the library, call ufusr,
// ask ufusr_ask_unload, unload. The plug-in's ufusr opens the session, finds
// the work part and ends at the file dialog, which cancels at the end of
// standard input (here /dev/null). The reference is the same for a user
// function library whose ufusr does nothing. Measured in this process, on
// the stand-in host with a work part open, and, less finely, as a whole
// morvex-host process with one run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "standin_control.h"
#include "stdout_silencer.h"
#include "temp_folder.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;

using Ufusr = void (*)(char*, int*, int);
using UfusrAskUnload = int (*)();

struct Library {
  const char* name;
  const char* path;
};

constexpr Library kPlugin = {"morvex", MORVEX_PLUGIN};
constexpr Library kEmpty = {"empty_user_function", MORVEX_EMPTY_USER_FUNCTION};

// A work assembly, so that the plug-in goes as far as its file dialog.
class WorkAssembly {
 public:
  WorkAssembly() { write_file(path(), R"({"expressions": [], "components": []})"); }
  fs::path path() const { return folder_.path() / "top.prt"; }

 private:
  TempFolder folder_{"morvex-bench-load"};
};

const WorkAssembly& work_assembly() {
  static const WorkAssembly assembly;
  return assembly;
}

// One invocation; false when the library could not be loaded or called, or
// stayed loaded after it was unloaded.
bool invoke_once(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  auto ufusr = reinterpret_cast<Ufusr>(dlsym(handle, "ufusr"));
  auto ask_unload = reinterpret_cast<UfusrAskUnload>(dlsym(handle, "ufusr_ask_unload"));
  if (ufusr == nullptr || ask_unload == nullptr) {
    dlclose(handle);
    return false;
  }
  char parameter[] = "";
  int return_code = 0;
  ufusr(parameter, &return_code, 0);
  if (ask_unload() != 1) return false;  // stays loaded; the caller reports it
  dlclose(handle);
  return dlopen(path, RTLD_NOW | RTLD_NOLOAD) == nullptr;
}

void in_process(benchmark::State& state, Library library) {
  standin::reset();
  if (const auto problem = standin::open_work_part(work_assembly().path().string())) {
    state.SkipWithError(problem->c_str());
    return;
  }
  bool all_unloaded = true;
  {
    StdoutSilencer silencer(/*empty_stdin=*/true);
    for (auto _ : state) all_unloaded = invoke_once(library.path) && all_unloaded;
  }
  if (!all_unloaded) state.SkipWithError("the library failed to load, run or unload");
  const standin::SessionCounts sessions = standin::session_counts();
  state.counters["sessions_per_run"] =
      static_cast<double>(sessions.opened) / static_cast<double>(state.iterations());
}

// The two halves of in_process apart: loading and unloading alone, and
// ufusr alone in a library that stays loaded.
void load_unload_only(benchmark::State& state, Library library) {
  bool all_unloaded = true;
  for (auto _ : state) {
    void* handle = dlopen(library.path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      all_unloaded = false;
      break;
    }
    dlclose(handle);
    all_unloaded = dlopen(library.path, RTLD_NOW | RTLD_NOLOAD) == nullptr && all_unloaded;
  }
  if (!all_unloaded) state.SkipWithError("the library failed to load or unload");
}

void ufusr_only(benchmark::State& state, Library library) {
  standin::reset();
  if (const auto problem = standin::open_work_part(work_assembly().path().string())) {
    state.SkipWithError(problem->c_str());
    return;
  }
  void* handle = dlopen(library.path, RTLD_NOW | RTLD_LOCAL);
  auto ufusr = handle ? reinterpret_cast<Ufusr>(dlsym(handle, "ufusr")) : nullptr;
  if (ufusr == nullptr) {
    state.SkipWithError("the library failed to load");
    return;
  }
  {
    StdoutSilencer silencer(/*empty_stdin=*/true);
    char parameter[] = "";
    int return_code = 0;
    for (auto _ : state) ufusr(parameter, &return_code, 0);
  }
  dlclose(handle);
}

// morvex-host with one run, standard input and output on /dev/null.
bool run_host_once(const char* plugin) {
  const std::string work = work_assembly().path().string();
  std::vector<std::string> arguments = {MORVEX_HOST_EXE, "--work", work, "--plugin", plugin};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    execv(MORVEX_HOST_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void host_process(benchmark::State& state, Library library) {
  work_assembly();
  for (auto _ : state) {
    if (!run_host_once(library.path)) {
      state.SkipWithError("morvex-host failed");
      break;
    }
  }
}

std::string name(const char* how, const Library& library) {
  return std::string(how) + "/" + library.name;
}

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 4: load + ufusr + unload against an empty user function library "
         "(aim: ratio <= 1.2)\n";
  char row[200];
  std::snprintf(row, sizeof row, "  %-16s %14s %22s %8s\n", "how", "morvex.so",
                "empty_user_function.so", "ratio");
  out << row;
  for (const char* how : {"in_process", "load_unload_only", "ufusr_only", "host_process"}) {
    const auto subject = report.seconds(name(how, kPlugin));
    const auto reference = report.seconds(name(how, kEmpty));
    if (!subject && !reference) continue;
    std::snprintf(
        row, sizeof row, "  %-16s %14s %22s %8s\n", how,
        subject ? format_seconds(*subject).c_str() : "n/a",
        reference ? format_seconds(*reference).c_str() : "n/a",
        // An empty ufusr takes nanoseconds: no ratio worth showing.
        std::string(how) == "ufusr_only" ? "-" : format_ratio(subject, reference).c_str());
    out << row;
  }
}

void register_benchmarks() {
  for (const Library& library : {kEmpty, kPlugin}) {
    with_minimum(
        benchmark::RegisterBenchmark(name("in_process", library).c_str(), in_process, library)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime());
  }
  for (const Library& library : {kEmpty, kPlugin}) {
    with_minimum(benchmark::RegisterBenchmark(name("load_unload_only", library).c_str(),
                                              load_unload_only, library)
                     ->Unit(benchmark::kMicrosecond)
                     ->UseRealTime());
    with_minimum(
        benchmark::RegisterBenchmark(name("ufusr_only", library).c_str(), ufusr_only, library)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime());
  }
  for (const Library& library : {kEmpty, kPlugin}) {
    with_minimum(
        benchmark::RegisterBenchmark(name("host_process", library).c_str(), host_process, library)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime());
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
