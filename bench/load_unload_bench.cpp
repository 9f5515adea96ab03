// Figure 4: one invocation as NX makes it: load the library, call ufusr,
// ask ufusr_ask_unload, unload. The plug-in's ufusr opens the session, finds
// the work part and ends at the file dialog, which cancels at the end of
// standard input (here /dev/null). The references, needing the same
// libraries as the plug-in: a user function library whose ufusr does
// nothing, and one that does the same session work in plain C. Measured in
// this process, on the stand-in host with a work part open, and, less
// finely, as a whole morvex-host process with one run. The code-page
// converters that ufusr opens are counted.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_files.h"
#include "figure_reporter.h"
#include "iconv_open_counter.h"
#include "standin_control.h"
#include "stdout_silencer.h"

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
constexpr Library kMinimal = {"minimal_user_function", MORVEX_MINIMAL_USER_FUNCTION};
constexpr Library kLibraries[] = {kEmpty, kMinimal, kPlugin};

// The libraries a loaded library names as needed (DT_NEEDED), in order.
std::vector<std::string> needed_libraries(void* handle) {
  std::vector<std::string> needed;
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return needed;
  const char* strings = nullptr;
  for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
  }
  if (strings == nullptr) return needed;
  for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_NEEDED) needed.emplace_back(strings + entry->d_un.d_val);
  }
  return needed;
}

std::vector<std::string> needed_libraries(const Library& library) {
  void* handle = dlopen(library.path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {};
  std::vector<std::string> needed = needed_libraries(handle);
  dlclose(handle);
  return needed;
}

// A reference is fair only when it needs what the plug-in needs.
bool needs_what_the_plugin_needs(const Library& library) {
  static const std::vector<std::string> plugin = needed_libraries(kPlugin);
  return !plugin.empty() && needed_libraries(library) == plugin;
}

// A work assembly, so that the plug-in goes as far as its file dialog.
class WorkAssembly {
 public:
  WorkAssembly() { write_file(path(), R"({"expressions": [], "components": []})"); }
  fs::path path() const { return folder_.root() / "top.prt"; }

 private:
  testing::ScratchFolder folder_{"morvex-bench-load"};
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
  if (!needs_what_the_plugin_needs(library)) {
    state.SkipWithError("the library does not need the same libraries as the plug-in");
    return;
  }
  standin::reset();
  if (const auto problem = standin::open_work_part(work_assembly().path().string())) {
    state.SkipWithError(problem->c_str());
    return;
  }
  bool all_unloaded = true;
  long iconv_opens = 0;
  {
    StdoutSilencer silencer(/*empty_stdin=*/true);
    const long opens_before = plugin_iconv_opens();
    for (auto _ : state) all_unloaded = invoke_once(library.path) && all_unloaded;
    iconv_opens = plugin_iconv_opens() - opens_before;
  }
  if (!all_unloaded) state.SkipWithError("the library failed to load, run or unload");
  const double runs = static_cast<double>(state.iterations());
  const standin::SessionCounts sessions = standin::session_counts();
  state.counters["sessions_per_run"] = static_cast<double>(sessions.opened) / runs;
  state.counters["iconv_opens_per_run"] = static_cast<double>(iconv_opens) / runs;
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
  out << "Figure 4: load + ufusr + unload against user function libraries that need the same\n"
         "  libraries: one that does nothing (empty) and one that does the same session work\n"
         "  in C (minimal) (aim: at most 1.1 times minimal)\n";
  char row[200];
  std::snprintf(row, sizeof row, "  %-16s %12s %12s %12s %9s %11s\n", "how", "morvex.so", "empty",
                "minimal", "to empty", "to minimal");
  out << row;
  const auto shown = [](std::optional<double> seconds) {
    return seconds ? format_seconds(*seconds) : std::string("n/a");
  };
  for (const char* how : {"in_process", "load_unload_only", "ufusr_only", "host_process"}) {
    const auto subject = report.seconds(name(how, kPlugin));
    const auto empty = report.seconds(name(how, kEmpty));
    const auto minimal = report.seconds(name(how, kMinimal));
    if (!subject && !empty && !minimal) continue;
    // An empty ufusr takes nanoseconds: no ratio worth showing.
    const bool bare_call = std::string(how) == "ufusr_only";
    std::snprintf(row, sizeof row, "  %-16s %12s %12s %12s %9s %11s\n", how, shown(subject).c_str(),
                  shown(empty).c_str(), shown(minimal).c_str(),
                  bare_call ? "-" : format_ratio(subject, empty).c_str(),
                  format_ratio(subject, minimal).c_str());
    out << row;
  }
  for (const Library& library : kLibraries) {
    const auto opens = report.counter(name("in_process", library), "iconv_opens_per_run");
    if (!opens) continue;
    std::snprintf(row, sizeof row, "  code-page converters opened by one invocation of %s: %.2f\n",
                  library.name, *opens);
    out << row;
  }
  std::string needed;
  for (const std::string& library : needed_libraries(kPlugin)) needed += " " + library;
  out << "  libraries each needs:" << needed << '\n';
}

void register_benchmarks() {
  for (const Library& library : kLibraries) {
    with_minimum(
        benchmark::RegisterBenchmark(name("in_process", library).c_str(), in_process, library)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime());
  }
  for (const Library& library : kLibraries) {
    with_minimum(benchmark::RegisterBenchmark(name("load_unload_only", library).c_str(),
                                              load_unload_only, library)
                     ->Unit(benchmark::kMicrosecond)
                     ->UseRealTime());
    with_minimum(
        benchmark::RegisterBenchmark(name("ufusr_only", library).c_str(), ufusr_only, library)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime());
  }
  for (const Library& library : kLibraries) {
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
