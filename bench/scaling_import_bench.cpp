// Figure 7: whole imports on the stand-in host in this process, each made
// larger along one line of growth, from 10 to 10,000 units: template
// expressions with as many matching lines, parameter lines that become
// attribute chunks, components of an assembly template, names already
// taken in the assembly folder, and placements. The clock is fixed, so that
// every import names its part alike. The time per unit must stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "answering_platform.h"
#include "entry/session_frame.h"
#include "figure_reporter.h"
#include "fresh_pages.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "import_scene.h"
#include "platform/make_platform.h"
#include "standin_control.h"
#include "stdout_silencer.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;

// Size 0 is the same import without the growing part: per unit is what a
// size costs above it, divided by the size.
constexpr std::array<int, 5> kSizes = {0, 10, 100, 1000, 10000};
constexpr const char* kOrderCode = "EJP-D6-L120";

// The ejector pin's template and the lines that set its expressions.
constexpr const char* kPinTemplate = R"({
  "expressions": [
    {"name": "D", "formula": "6"}, {"name": "L", "formula": "100"},
    {"name": "HeadD", "formula": "D+4"}, {"name": "HeadH", "formula": "4"},
    {"name": "Chamfer", "formula": "0.5"}, {"name": "Fit", "formula": "0.01"},
    {"name": "ddo", "formula": "3"}, {"name": "Shank", "formula": "L-HeadH"}
  ],
  "attributes": [{"title": "Zu_Source", "type": "text", "value": "catalogue template"}]
})";
const std::vector<std::string> kPinLines = {"D=6",         "L=120",    "HeadD=D+4", "HeadH=4",
                                            "Chamfer=0.5", "Fit=0.01", "do=3"};

constexpr const char* kEmptyAssembly = R"({"expressions": [], "components": []})";

enum class Growth { expressions, parameter_lines, components, names_taken, placements };

struct GrowthLine {
  Growth growth;
  const char* name;
  const char* unit;
};

constexpr std::array<GrowthLine, 5> kGrowthLines = {{
    {Growth::expressions, "expressions", "expression with its line"},
    {Growth::parameter_lines, "parameter_lines", "attribute chunk"},
    {Growth::components, "components", "component of the template"},
    {Growth::names_taken, "names_taken", "name already taken"},
    {Growth::placements, "placements", "placement"},
}};

std::string numbered(const char* prefix, int number) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%06d", prefix, number);
  return text;
}

std::string json_list(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",\n    ") + item;
  return text;
}

// One scene for one line of growth and size, and what an import in it must
// leave behind.
struct Setup {
  std::unique_ptr<ImportScene> scene = std::make_unique<ImportScene>("morvex-bench-scaling");
  int placements = 0;         // point picks before "done"
  int files_made = 1;         // new files in the assembly folder
  std::string new_part_name;  // the file the import must save
};

Setup make_setup(Growth growth, int units) {
  Setup setup;
  ImportScene& scene = *setup.scene;
  const std::string stamped = stamped_name_of(kOrderCode);
  setup.new_part_name = stamped + ".prt";
  std::string template_name = "ejector_pin";
  std::vector<std::string> lines = kPinLines;
  std::string work_part = kEmptyAssembly;
  scene.write_catalogue_file("ejector_pin.prt", kPinTemplate);

  switch (growth) {
    case Growth::expressions: {
      // Independent expressions, each set by its own line.
      std::vector<std::string> expressions;
      lines.clear();
      for (int k = 0; k < units; ++k) {
        const std::string name = numbered("E", k);
        expressions.push_back(R"({"name": ")" + name + R"(", "formula": "1"})");
        lines.push_back(name + "=2");
      }
      template_name = "many_expressions";
      scene.write_catalogue_file(template_name + ".prt",
                                 "{\"expressions\": [\n    " + json_list(expressions) + "]}\n");
      break;
    }
    case Growth::parameter_lines:
      // 64 characters and the separator: one chunk of 65 for each line. The
      // template has no expression of that name, so the host refuses them.
      lines.clear();
      for (int k = 0; k < units; ++k)
        lines.push_back(numbered("Note", k) + "=" + std::string(53, 'x'));
      break;
    case Growth::components: {
      std::vector<std::string> components;
      for (int k = 0; k < units; ++k) {
        const std::string name = numbered("plate_", k);
        scene.write_catalogue_file(name + ".prt",
                                   R"({"expressions": [{"name": "T", "formula": "20"}]})");
        components.push_back(R"({"part": ")" + name + R"(.prt", "instance_name": ")" + name +
                             R"(", "origin": [0, 0, )" + std::to_string(k) + "]}");
      }
      template_name = "mould_base";
      scene.write_catalogue_file(template_name + ".prt",
                                 "{\"components\": [\n    " + json_list(components) + "]}\n");
      lines.clear();
      setup.files_made = 1 + units;  // the component copies stay beside it
      break;
    }
    case Growth::names_taken: {
      // Earlier imports of the same item in the same second, saved and
      // placed in the work assembly: the new part takes the next free number.
      std::vector<std::string> components;
      for (int k = 1; k <= units; ++k) {
        const std::string name = k == 1 ? stamped : stamped + "_" + std::to_string(k);
        scene.write_assembly_file(name + ".prt", "{}\n");
        components.push_back(R"({"part": ")" + name + R"(.prt", "instance_name": ")" + name +
                             "\"}");
      }
      work_part = "{\"components\": [\n    " + json_list(components) + "]}\n";
      if (units > 0) setup.new_part_name = stamped + "_" + std::to_string(units + 1) + ".prt";
      break;
    }
    case Growth::placements:
      setup.placements = units;
      break;
  }
  scene.write_assembly_file("top.prt", work_part);
  scene.write_catalogue_file("item.dat", download_file_text(kOrderCode, template_name, lines));
  return setup;
}

// Picks at (k, 0, 0) for k = 1 to count, then "done".
standin::LineSource point_picks(int count) {
  auto picked = std::make_shared<int>(0);
  return [picked, count]() -> std::optional<std::string> {
    if (*picked >= count) return std::string("done");
    return std::to_string(++*picked) + " 0 0";
  };
}

void scaling_import(benchmark::State& state, Growth growth, int units) {
  const Setup setup = make_setup(growth, units);
  const ImportScene& scene = *setup.scene;
  testing::AnsweringPlatform platform(make_platform(), windows_path(scene.download_file()),
                                      fixed_local_time());
  const NxOpenCalls calls = linked_nx_open_calls();
  const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
  Host& host = *host_owner;
  {
    StdoutSilencer silencer;
    for (auto _ : state) {
      state.PauseTiming();
      const std::optional<std::string> problem = scene.fresh_session(point_picks(setup.placements));
      // Every pass on fresh pages, as a one-shot import runs.
      clear_heap();
      state.ResumeTiming();
      if (problem) {
        state.SkipWithError(problem->c_str());
        break;
      }
      run_session(host, platform);
      state.PauseTiming();
      const bool saved = fs::exists(scene.assembly_dir() / setup.new_part_name);
      const bool placed =
          standin::work_part_components().size() ==
          static_cast<std::size_t>(setup.placements + (growth == Growth::names_taken ? units : 0));
      const int files_made = scene.clear_assembly_dir();
      state.ResumeTiming();
      if (!saved || !placed || files_made != setup.files_made) {
        state.SkipWithError("the import did not save, leave and place what it should");
        break;
      }
    }
  }
  state.counters["units"] = units;
}

std::string name(const GrowthLine& line, int units) {
  return std::string("scaling_import/") + line.name + "/" + std::to_string(units);
}

// Smallest sizes first: what a large scene leaves to the file system and
// the heap when it goes must not weigh on the small imports that follow.
void register_benchmarks() {
  for (int units : kSizes) {
    for (const GrowthLine& line : kGrowthLines) {
      with_minimum(benchmark::RegisterBenchmark(name(line, units).c_str(), scaling_import,
                                                line.growth, units)
                       ->Unit(benchmark::kMillisecond)
                       ->UseRealTime());
    }
  }
}

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 7: a whole import on the stand-in host as it grows; per unit: (time at N - time\n"
         "  at 0) / N (aim: flat within 1.5 times from 100 to 10,000)\n";
  char cell[96];
  std::snprintf(cell, sizeof cell, "  %-16s %11s", "growth", "time at 0");
  out << cell;
  for (int units : kSizes) {
    if (units == 0) continue;
    std::snprintf(cell, sizeof cell, " %11d", units);
    out << cell;
  }
  out << "   100..10,000\n";
  for (const GrowthLine& line : kGrowthLines) {
    const std::optional<double> base = report.seconds(name(line, 0));
    std::snprintf(cell, sizeof cell, "  %-16s %11s", line.name,
                  base ? format_seconds(*base).c_str() : "n/a");
    std::string row = cell;
    double lowest = 1e300, highest = 0;
    int compared = 0;
    bool any = false;
    for (int units : kSizes) {
      if (units == 0) continue;
      const std::optional<double> seconds = report.seconds(name(line, units));
      if (!seconds || !base) {
        std::snprintf(cell, sizeof cell, " %11s", "n/a");
      } else {
        const double per_unit = (*seconds - *base) / units;
        if (units >= 100) {
          ++compared;
          lowest = std::min(lowest, per_unit);
          highest = std::max(highest, per_unit);
        }
        std::snprintf(cell, sizeof cell, " %11s", format_seconds(per_unit).c_str());
        any = true;
      }
      row += cell;
    }
    if (!any) continue;
    if (compared >= 2 && highest > 0 && lowest > 0) {
      std::snprintf(cell, sizeof cell, "   %5.2f", highest / lowest);
    } else {
      std::snprintf(cell, sizeof cell, "   %5s", "n/a");
    }
    out << row << cell << "   per " << line.unit << '\n';
  }
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  // The heap is cleared before every pass; large blocks are not mapped
  // afresh within it (see bench/README.md, figure 7).
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
