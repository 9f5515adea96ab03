// Figure 3: a whole import in this process on the stand-in host (the real
// stages through NxOpenHost over nxstandin, the console platform with its
// file dialog answered, the point dialog ending at once), against the
// stand-in's own clone, open and save of the same template called
// directly. The difference is what the plug-in adds; the time inside host
// calls is measured during the import as well.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "answering_platform.h"
#include "entry/session_frame.h"
#include "figure_reporter.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open.h"
#include "host/nx_open_host.h"
#include "iconv_open_counter.h"
#include "import_scene.h"
#include "platform/make_platform.h"
#include "standin_control.h"
#include "stdout_silencer.h"
#include "timing_host.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;

// The download made by Catalogue changes L from 100 to 120, so Shank (L-HeadH) goes from 96 to
// 116, while HeadD stays D+4 = 10. The download's line do=3 has no expression of that name here;
// the template holds ddo instead.
constexpr const char* kTemplatePart = R"({
  "expressions": [
    {"name": "D", "formula": "6"},
    {"name": "L", "formula": "100"},
    {"name": "HeadD", "formula": "D+4"},
    {"name": "HeadH", "formula": "4"},
    {"name": "Chamfer", "formula": "0.5"},
    {"name": "Fit", "formula": "0.01"},
    {"name": "ddo", "formula": "3"},
    {"name": "Shank", "formula": "L-HeadH"}
  ],
  "attributes": [{"title": "Zu_Source", "type": "text", "value": "catalogue template"}]
})";

constexpr const char* kWorkPart = R"({"expressions": [], "attributes": [], "components": []})";

// The work assembly in one folder, the catalogue with its template and its
// download file in another.
class Catalogue {
 public:
  // The template's file name without its extension has to match the template name given in the
  // download text, or the import does not find its part.
  Catalogue() {
    scene_.write_assembly_file("top.prt", kWorkPart);
    scene_.write_catalogue_file("ejector_pin.prt", kTemplatePart);
    scene_.write_catalogue_file(
        "item.dat", download_file_text("EJP-D6-L120-N", "ejector_pin",
                                       {"D=6", "L=120", "HeadD=D+4", "HeadH=4", "Chamfer=0.5",
                                        "Fit=0.01", "do=3"}));
  }

  fs::path assembly_dir() const { return scene_.assembly_dir(); }
  fs::path template_part() const { return scene_.catalogue_dir() / "ejector_pin.prt"; }
  fs::path download_file() const { return scene_.download_file(); }
  // The count returned is what both benchmarks take as the number of parts made, so it must be
  // called once after each iteration.
  int clear_assembly_dir() const { return scene_.clear_assembly_dir(); }

  // A new session with the work assembly open and the point dialog ending.
  std::optional<std::string> fresh_session() const {
    return scene_.fresh_session([] { return std::optional<std::string>("done"); });
  }

 private:
  ImportScene scene_{"morvex-bench-import"};
};

// As ufusr does, each import makes its own platform and host; the time
// inside host calls and the code-page converters opened are added up.
void whole_import(benchmark::State& state) {
  // Writing the files, converting the path and fetching the call table happen before the loop and
  // so are not timed.
  Catalogue catalogue;
  const std::u16string download_file = windows_path(catalogue.download_file());
  const NxOpenCalls nx_open_calls = linked_nx_open_calls();
  int files_made = 0;
  std::chrono::nanoseconds time_in_calls{0};
  long calls = 0;
  long iconv_opens = 0;
  {
    StdoutSilencer silencer;
    for (auto _ : state) {
      // Resetting the session is left out of the time. The timer is running again before the
      // problem is looked at, and SkipWithError needs the explicit break, since it does not leave
      // the loop by itself.
      state.PauseTiming();
      const std::optional<std::string> problem = catalogue.fresh_session();
      state.ResumeTiming();
      if (problem) {
        state.SkipWithError(problem->c_str());
        break;
      }
      // Read before the platform is made, so that converters opened while making it count towards
      // the import too.
      const long opens_before = plugin_iconv_opens();
      // The later objects refer to the earlier ones, and C++ destroys them in reverse order: the
      // timing host, the NX Open host, then the platform. That happens at the end of the loop
      // body, after timing has resumed, so tearing them down is part of the measured import.
      testing::AnsweringPlatform platform(make_platform(), download_file, fixed_local_time());
      const std::unique_ptr<Host> nx_open_host_owner = make_nx_open_host(nx_open_calls, platform);
      Host& nx_open_host = *nx_open_host_owner;
      TimingHost host(nx_open_host);
      run_session(host, platform);
      iconv_opens += plugin_iconv_opens() - opens_before;
      time_in_calls += host.time_in_calls();
      calls += host.calls();
      state.PauseTiming();
      files_made += catalogue.clear_assembly_dir();
      state.ResumeTiming();
    }
  }
  // The sum over the whole run is compared, so 500 iterations must have left 500 files.
  if (files_made != state.iterations()) {
    state.SkipWithError("an import did not leave exactly one new part");
  }
  const double iterations = static_cast<double>(state.iterations());
  // Nanoseconds become fractional milliseconds and then a mean for one import: 12,000,000 ns over
  // 4 iterations gives 3.0. summarise divides by 1e3 to get seconds.
  state.counters["host_call_ms"] =
      std::chrono::duration<double, std::milli>(time_in_calls).count() / iterations;
  state.counters["host_calls"] = static_cast<double>(calls) / iterations;
  state.counters["iconv_opens"] = static_cast<double>(iconv_opens) / iterations;
}

// Cloning, opening and saving the template with the host's own calls, as a
// user function that only copies the part would make them.
bool clone_open_save(const Catalogue& catalogue) {
  // Kept in named strings because the calls below take c_str() pointers, which must not outlive
  // their string.
  const std::string template_part = catalogue.template_part().string();
  const std::string target = catalogue.assembly_dir().string();
  UF_PART_load_status_t status{};
  UF_CLONE_initialise(0);
  UF_CLONE_add_assembly(template_part.c_str(), &status);
  UF_free_string_array(status.n_parts, status.file_names);
  UF_free(status.statuses);
  UF_CLONE_set_def_action(0);
  UF_CLONE_set_def_naming(2);
  UF_CLONE_naming_failures_t failures{};
  UF_CLONE_init_naming_failures(&failures);
  // Writable arrays, because the rule holds plain char pointers. The suffix and the name
  // ejector_pin_copy.prt opened below belong together: change one and the open fails.
  char base[] = "";
  char suffix[] = "_copy";
  UF_CLONE_name_rule_def_t rule{1, base, suffix};
  UF_CLONE_set_name_rule(&rule, &failures);
  UF_CLONE_set_def_directory(target.c_str());
  UF_CLONE_perform_clone(&failures);
  // The outcome is read before the clone is terminated, and terminating comes before the early
  // return, so a failed clone is closed as well.
  const bool cloned = failures.n_failures <= 0;
  UF_CLONE_terminate();
  if (!cloned) return false;
  const std::string copy = (catalogue.assembly_dir() / "ejector_pin_copy.prt").string();
  tag_t part = NULL_TAG;
  UF_PART_load_status_t open_status{};
  UF_PART_open(copy.c_str(), &part, &open_status);
  UF_free_string_array(open_status.n_parts, open_status.file_names);
  UF_free(open_status.statuses);
  // The tag, not the return code, tells whether the part was opened. It starts as NULL_TAG, so an
  // open that sets nothing counts as failed.
  if (part == NULL_TAG) return false;
  // The result is kept aside so that the part is closed even when saving fails.
  const bool saved = UF_PART_save() == 0;
  UF_PART_close(part, 0, 1);
  return saved;
}

// The reference for the import: session reset and folder clearing are left out of the time in the
// same way, while UF_initialize and UF_terminate are inside it. Here the file count is checked in
// each iteration.
void stand_in_clone_open_save(benchmark::State& state) {
  Catalogue catalogue;
  {
    StdoutSilencer silencer;
    for (auto _ : state) {
      state.PauseTiming();
      const std::optional<std::string> problem = catalogue.fresh_session();
      state.ResumeTiming();
      if (problem) {
        state.SkipWithError(problem->c_str());
        break;
      }
      UF_initialize();
      const bool done = clone_open_save(catalogue);
      UF_terminate();
      state.PauseTiming();
      const int files_made = catalogue.clear_assembly_dir();
      state.ResumeTiming();
      if (!done || files_made != 1) {
        state.SkipWithError("the stand-in did not clone, open and save the template");
        break;
      }
    }
  }
}

// The figures are optional, since a benchmark may have been filtered out or have failed; a row
// that needs a missing one is left out or shows n/a.
void summarise(const FigureReporter& report, std::ostream& out) {
  const auto subject = report.seconds("whole_import");
  const auto reference = report.seconds("stand_in_clone_open_save");
  const auto host_ms = report.counter("whole_import", "host_call_ms");
  out << "Figure 3: a whole import on the stand-in host against the stand-in's clone, open and "
         "save\n";
  char row[200];
  std::snprintf(row, sizeof row, "  whole import              %12s\n",
                subject ? format_seconds(*subject).c_str() : "n/a");
  out << row;
  std::snprintf(row, sizeof row, "  clone + open + save alone %12s   ratio %s\n",
                reference ? format_seconds(*reference).c_str() : "n/a",
                format_ratio(subject, reference).c_str());
  out << row;
  if (subject && reference) {
    // With an import of 5 ms and a reference of 2 ms the share is 100 * 3 / 5 = 60.0 %. It turns
    // negative if the import is the faster.
    std::snprintf(row, sizeof row, "  plug-in's share (import less reference): %.1f %%\n",
                  100.0 * (*subject - *reference) / *subject);
    out << row;
  }
  if (const auto opens = report.counter("whole_import", "iconv_opens")) {
    std::snprintf(row, sizeof row,
                  "  code-page converters the plug-in opened in one import: %.2f\n", *opens);
    out << row;
  }
  if (subject && host_ms) {
    // Inside and outside add up to the whole: 3 ms in host calls of a 5 ms import prints 60.0 %
    // and 40.0 %.
    std::snprintf(row, sizeof row,
                  "  inside host calls during the import: %s (%.1f %%); outside them: %s "
                  "(%.1f %%)\n",
                  format_seconds(*host_ms / 1e3).c_str(), 100.0 * *host_ms / 1e3 / *subject,
                  format_seconds(*subject - *host_ms / 1e3).c_str(),
                  100.0 * (1.0 - *host_ms / 1e3 / *subject));
    out << row;
  }
}

}  // namespace
}  // namespace morvex::bench

// The registered names are the keys summarise looks up, so they must stay the same in both places.
// Real time is used because the time in host calls is taken from a steady clock, and the two are
// divided by each other.
int main(int argc, char** argv) {
  morvex::bench::with_minimum(benchmark::RegisterBenchmark("stand_in_clone_open_save",
                                                           morvex::bench::stand_in_clone_open_save)
                                  ->Unit(benchmark::kMicrosecond)
                                  ->UseRealTime());
  morvex::bench::with_minimum(
      benchmark::RegisterBenchmark("whole_import", morvex::bench::whole_import)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime());
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
