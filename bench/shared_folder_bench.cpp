// Figure 8: the project folder as a team has it. A whole import (the real
// stages through NxOpenHost over nxstandin, the console platform, the point
// dialog ending at once) into a work folder that already holds 10, 1,000 or
// 100,000 part files, against a plain user function that makes the same
// host calls into the same folder; and sessions of 200 and 800 imports one
// after another into one folder, a second apart, each leaving its part.
//
//   morvex_bench_folder --benchmark_filter='/(10|200)$'   the short run
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "answering_platform.h"
#include "entry/session_frame.h"
#include "figure_reporter.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open.h"
#include "host/nx_open_host.h"
#include "import_scene.h"
#include "platform/make_platform.h"
#include "platform/platform_wrapper.h"
#include "standin_control.h"
#include "stdout_silencer.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 3> kFolderSizes = {10, 1000, 100000};
constexpr std::array<int, 2> kSessionLengths = {200, 800};
constexpr const char* kOrderCode = "EJP-D6-L120";

constexpr const char* kPinTemplate = R"({
  "expressions": [
    {"name": "D", "formula": "6"}, {"name": "L", "formula": "100"},
    {"name": "HeadD", "formula": "D+4"}, {"name": "HeadH", "formula": "4"},
    {"name": "Chamfer", "formula": "0.5"}, {"name": "Fit", "formula": "0.01"},
    {"name": "ddo", "formula": "3"}, {"name": "Shank", "formula": "L-HeadH"}
  ]
})";
const std::vector<std::string> kPinLines = {"D=6",         "L=120",    "HeadD=D+4", "HeadH=4",
                                            "Chamfer=0.5", "Fit=0.01", "do=3"};

// The work folder with `files` parts of colleagues beside the work
// assembly. Made once for each size; the imports leave it as it was.
ImportScene& folder_of(int files) {
  static std::map<int, std::unique_ptr<ImportScene>> scenes;
  std::unique_ptr<ImportScene>& scene = scenes[files];
  if (!scene) {
    scene = std::make_unique<ImportScene>("morvex-bench-folder");
    scene->write_catalogue_file("ejector_pin.prt", kPinTemplate);
    scene->write_catalogue_file("item.dat",
                                download_file_text(kOrderCode, "ejector_pin", kPinLines));
    scene->write_assembly_file("top.prt", R"({"expressions": [], "components": []})");
    char name[32];
    for (int k = 0; k < files; ++k) {
      std::snprintf(name, sizeof name, "Zu_PL-%06d_0101000000.prt", k);
      scene->write_assembly_file(name, "{}\n");
    }
  }
  return *scene;
}

std::optional<std::string> done_at_once() { return std::string("done"); }

// The clock a second further at each import, as imports follow each other.
class TickingClock final : public PlatformWrapper {
 public:
  explicit TickingClock(Platform& target) : PlatformWrapper(target) {}
  LocalTime local_time() override {
    LocalTime time = fixed_local_time();
    const int seconds = ticks_++;
    time.second = seconds % 60;
    time.minute += seconds / 60 % 30;
    time.hour += seconds / 1800;
    return time;
  }

 private:
  int ticks_ = 0;
};

void folder_import(benchmark::State& state, int files) {
  ImportScene& scene = folder_of(files);
  const fs::path made = scene.assembly_dir() / (stamped_name_of(kOrderCode) + ".prt");
  testing::AnsweringPlatform platform(make_platform(), windows_path(scene.download_file()),
                                      fixed_local_time());
  const NxOpenCalls calls = linked_nx_open_calls();
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
  StdoutSilencer silencer;
  for (auto _ : state) {
    state.PauseTiming();
    const std::optional<std::string> problem = scene.fresh_session(done_at_once);
    state.ResumeTiming();
    run_session(*host, platform);
    state.PauseTiming();
    const bool saved = fs::remove(made);
    state.ResumeTiming();
    if (problem || !saved) {
      state.SkipWithError("the import did not save its part");
      break;
    }
  }
  state.counters["files"] = files;
}

std::string part_name_of(tag_t part) {
  char name[MAX_FSPEC_BUFSIZE] = {};
  UF_PART_ask_part_name(part, name);
  return name;
}

void free_status(UF_PART_load_status_t& status) {
  UF_free_string_array(status.n_parts, status.file_names);
  UF_free(status.statuses);
}

// The session's parts looked at as the import looks at them.
void walk_loaded_parts() {
  const int count = UF_PART_ask_num_parts();
  for (int n = 0; n < count; ++n) part_name_of(UF_PART_ask_nth_part(n));
}

// A user function making the host calls an import makes, without reading a
// download file or looking at the folder: the work part and its name, the
// session's parts, the clone into the work folder, the open, the rename,
// the seven expressions and the update, thirteen attributes, the save, the
// close, the work part displayed again, the clone's file removed, and the
// point dialog once.
bool reference_user_function(const ImportScene& scene) {
  const tag_t work = UF_ASSEM_ask_work_part();
  part_name_of(work);
  const std::string folder = scene.assembly_dir().string();
  walk_loaded_parts();
  const std::string template_part = (scene.catalogue_dir() / "ejector_pin.prt").string();
  UF_PART_load_status_t status{};
  UF_CLONE_initialise(0);
  UF_CLONE_add_assembly(template_part.c_str(), &status);
  free_status(status);
  UF_CLONE_set_def_action(0);
  UF_CLONE_set_def_naming(2);
  UF_CLONE_naming_failures_t failures{};
  UF_CLONE_init_naming_failures(&failures);
  char base[] = "";
  char suffix[] = "_1224153000";
  UF_CLONE_name_rule_def_t rule{1, base, suffix};
  UF_CLONE_set_name_rule(&rule, &failures);
  UF_CLONE_set_def_directory(folder.c_str());
  UF_CLONE_perform_clone(&failures);
  const bool cloned = failures.n_failures <= 0;
  UF_CLONE_terminate();
  if (!cloned) return false;
  const std::string copy = folder + "/ejector_pin_1224153000.prt";
  tag_t part = NULL_TAG;
  UF_PART_load_status_t open_status{};
  UF_PART_open(copy.c_str(), &part, &open_status);
  free_status(open_status);
  if (part == NULL_TAG) return false;
  walk_loaded_parts();
  const std::string new_part = folder + "/" + stamped_name_of(kOrderCode) + ".prt";
  UF_PART_rename(part, new_part.c_str());
  for (const std::string& line : kPinLines) {
    UF_MODL_edit_exp(line == "do=3" ? "ddo=3" : line.c_str());
  }
  UF_WAVE_update_session();
  char value[] = "catalogue value";
  for (int k = 0; k < 13; ++k) {
    char title[32];
    std::snprintf(title, sizeof title, "Zu_Field_%d", k);
    UF_ATTR_value_t attribute{};
    attribute.type = 5;
    attribute.value.string = value;
    UF_ATTR_assign(part, title, attribute);
  }
  const bool saved = UF_PART_save() == 0;
  UF_PART_close(part, 0, 1);
  UF_PART_set_display_part(work);
  fs::remove(copy);
  char cue[] = "Select Positioning Point!";
  int method = 0;
  tag_t point_tag = NULL_TAG;
  double point[3] = {0, 0, 0};
  int response = UF_UI_OK;
  UF_UI_point_construct(cue, &method, &point_tag, point, &response);
  return saved;
}

void folder_reference(benchmark::State& state, int files) {
  ImportScene& scene = folder_of(files);
  const fs::path made = scene.assembly_dir() / (stamped_name_of(kOrderCode) + ".prt");
  StdoutSilencer silencer;
  for (auto _ : state) {
    state.PauseTiming();
    const std::optional<std::string> problem = scene.fresh_session(done_at_once);
    state.ResumeTiming();
    UF_initialize();
    const bool done = reference_user_function(scene);
    UF_terminate();
    state.PauseTiming();
    const bool saved = fs::remove(made);
    state.ResumeTiming();
    if (problem || !done || !saved) {
      state.SkipWithError("the reference did not save its part");
      break;
    }
  }
  state.counters["files"] = files;
}

// One session: `imports` imports in a row into one folder, a second apart,
// each leaving its new part there. The folder is emptied afterwards.
void session(benchmark::State& state, int imports) {
  ImportScene scene("morvex-bench-session");
  scene.write_catalogue_file("ejector_pin.prt", kPinTemplate);
  scene.write_catalogue_file("item.dat", download_file_text(kOrderCode, "ejector_pin", kPinLines));
  scene.write_assembly_file("top.prt", R"({"expressions": [], "components": []})");
  StdoutSilencer silencer;
  for (auto _ : state) {
    state.PauseTiming();
    testing::AnsweringPlatform answers(make_platform(), windows_path(scene.download_file()));
    TickingClock platform(answers);
    const NxOpenCalls calls = linked_nx_open_calls();
    const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
    const std::optional<std::string> problem = scene.fresh_session(done_at_once);
    state.ResumeTiming();
    for (int k = 0; k < imports; ++k) run_session(*host, platform);
    state.PauseTiming();
    const int made = scene.clear_assembly_dir();
    state.ResumeTiming();
    if (problem || made != imports) {
      state.SkipWithError("the session did not leave one part per import");
      break;
    }
  }
  state.counters["imports"] = imports;
}

std::string folder_name(const char* side, int files) {
  return std::string("folder/") + side + "/" + std::to_string(files);
}

std::string session_name(int imports) { return "session/" + std::to_string(imports); }

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 8: an import into a folder of N files against a user function making the same\n"
         "  host calls (aim: at most 1.2 at 100,000), and sessions (aim: linear)\n";
  char row[160];
  for (int files : kFolderSizes) {
    const auto subject = report.seconds(folder_name("import", files));
    const auto reference = report.seconds(folder_name("reference", files));
    std::snprintf(row, sizeof row, "  %7d files: import %12s  reference %12s  ratio %s\n", files,
                  subject ? format_seconds(*subject).c_str() : "n/a",
                  reference ? format_seconds(*reference).c_str() : "n/a",
                  format_ratio(subject, reference).c_str());
    out << row;
  }
  const auto short_session = report.seconds(session_name(kSessionLengths[0]));
  const auto long_session = report.seconds(session_name(kSessionLengths[1]));
  std::snprintf(row, sizeof row,
                "  sessions: %d imports %s, %d imports %s, ratio %s (linear: %.1f)\n",
                kSessionLengths[0], short_session ? format_seconds(*short_session).c_str() : "n/a",
                kSessionLengths[1], long_session ? format_seconds(*long_session).c_str() : "n/a",
                format_ratio(long_session, short_session).c_str(),
                static_cast<double>(kSessionLengths[1]) / kSessionLengths[0]);
  out << row;
}

// The imports into a large folder are few: making the folder is what takes
// long, and it is made once.
int iterations_for(int files) { return files >= 100000 ? 40 : files >= 1000 ? 200 : 400; }

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  using namespace morvex::bench;
  for (int files : kFolderSizes) {
    benchmark::RegisterBenchmark(folder_name("reference", files).c_str(), folder_reference, files)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Iterations(iterations_for(files));
    benchmark::RegisterBenchmark(folder_name("import", files).c_str(), folder_import, files)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Iterations(iterations_for(files));
  }
  for (int imports : kSessionLengths) {
    benchmark::RegisterBenchmark(session_name(imports).c_str(), session, imports)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return run_benchmarks(argc, argv, summarise);
}
