// Figure 6: morvex-check on a folder of generated download files, in files
// per second, against a loop that only opens each file and reads it to its
// end through the same platform. The checker's side is everything but the
// folder search: reading and classifying, composing, naming, the clone,
// the parameters tried on the template (read once) and the attributes, and
// the JSON line of each file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "figure_reporter.h"
#include "file_check.h"
#include "paths.h"
#include "platform/make_platform.h"
#include "report.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;
using checker::FileCheck;
using checker::FileChecker;

// The brief run of scripts/test-bench.sh takes the small folder only.
constexpr std::int64_t kSmallFolder = 100;
constexpr std::int64_t kLargeFolder = 10000;

constexpr const char* kTemplatePart = R"({
  "expressions": [
    {"name": "D", "formula": "6"}, {"name": "L", "formula": "100"},
    {"name": "HD", "formula": "D + 4"}, {"name": "HT", "formula": "D < 8 ? 5 : 6"}
  ],
  "attributes": [], "components": []
})";

// A download file as the catalogue writes one (CR LF), its order code and
// values varying with the number.
std::string download_file(int number) {
  const std::string d = std::to_string(3 + number % 20);
  const std::string l = std::to_string(50 + number % 400);
  const std::string order = "EJP-D" + d + "-L" + l;
  std::string text =
      "Version_Start\r\n2.00.0000\r\nhttps://catalogue.quorin.example/morvex/update\r\n"
      "Version_End\r\nQuorinVozi_Start\r\nEJP\r\n" +
      order + "\r\nejector_pin\r\nD=" + d + "\r\nL=" + l +
      "\r\n0\r\n0\r\n1\r\nEJP\r\n"
      "https://catalogue.quorin.example/img/EJP-" +
      d + ".png\r\nEjector pin D" + d + " L" + l +
      "\r\nQuorin\r\nSKD61\r\n3 days\r\nQuorinVozi_End\r\n";
  return text;
}

// A catalogue folder of that many download files beside their template,
// and a work folder; made once for each size.
class Catalogue {
 public:
  explicit Catalogue(std::int64_t files) {
    fs::create_directories(folder() / "catalogue");
    fs::create_directories(folder() / "assembly");
    write_file(folder() / "catalogue" / "ejector_pin.prt", kTemplatePart);
    for (int i = 0; i < files; ++i) {
      const fs::path path = folder() / "catalogue" / ("item_" + std::to_string(i) + ".dat");
      write_file(path, download_file(i));
      paths_.push_back(path);
    }
  }
  fs::path folder() const { return folder_.root(); }
  const std::vector<fs::path>& paths() const { return paths_; }

  static const Catalogue& of(std::int64_t files) {
    static std::map<std::int64_t, std::unique_ptr<Catalogue>> made;
    std::unique_ptr<Catalogue>& catalogue = made[files];
    if (!catalogue) catalogue = std::make_unique<Catalogue>(files);
    return *catalogue;
  }

 private:
  testing::ScratchFolder folder_{"morvex-bench-check"};
  std::vector<fs::path> paths_;
};

void open_and_read(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  std::unique_ptr<Platform> platform = make_platform();
  std::vector<std::string> narrow;
  for (const fs::path& path : catalogue.paths()) {
    narrow.push_back(platform->to_ansi(checker::windows_form(*platform, path)).value_or(""));
  }
  std::vector<char> block(64 * 1024);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& path : narrow) {
      std::unique_ptr<SequentialFile> file = platform->open_for_reading(path.c_str());
      if (!file) {
        state.SkipWithError("cannot open a download file");
        return;
      }
      while (const std::optional<std::size_t> got = file->read(block.data(), block.size())) {
        if (*got == 0) break;
        bytes += *got;
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * files);
}

void check_files(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  std::unique_ptr<Platform> platform = make_platform();
  checker::CheckSettings settings;
  settings.at = LocalTime{2026, 12, 22, 9, 30, 5, 0};
  settings.work_folder = checker::windows_form(*platform, catalogue.folder() / "assembly");
  FileChecker checker(std::move(platform), settings);
  std::ostringstream line;
  std::size_t imported = 0;
  for (auto _ : state) {
    imported = 0;
    for (const fs::path& path : catalogue.paths()) {
      const FileCheck check = checker.check(path, path.string());
      imported += check.verdict == checker::Verdict::imports ? 1 : 0;
      line.str("");
      checker::write_json_line(line, check);
    }
    benchmark::DoNotOptimize(imported);
  }
  if (imported != catalogue.paths().size()) state.SkipWithError("a generated file did not import");
  state.SetItemsProcessed(state.iterations() * files);
}

}  // namespace

void summarise(const FigureReporter& report, std::ostream& out) {
  out << "Figure 6: morvex-check on a folder of download files against opening and reading "
         "them\n";
  for (std::int64_t files : {kSmallFolder, kLargeFolder}) {
    const std::string size = "/" + std::to_string(files);
    const auto checked = report.seconds("check_files" + size);
    const auto read = report.seconds("open_and_read" + size);
    if (!checked && !read) continue;
    char row[200];
    const double n = static_cast<double>(files);
    std::snprintf(row, sizeof row,
                  "  %6lld files: checked %9.0f files/s, opened and read %9.0f files/s, ratio %s\n",
                  static_cast<long long>(files), checked ? n / *checked : 0.0,
                  read ? n / *read : 0.0, format_ratio(checked, read).c_str());
    out << row;
  }
  out << "  (aim: at most 1.5 times the time of opening and reading)\n";
}

}  // namespace morvex::bench

int main(int argc, char** argv) {
  using namespace morvex::bench;
  using Measure = void (*)(benchmark::State&, std::int64_t);
  for (std::int64_t files : {kSmallFolder, kLargeFolder}) {
    for (auto [name, measure] : {std::pair<const char*, Measure>{"open_and_read/", &open_and_read},
                                 std::pair<const char*, Measure>{"check_files/", &check_files}}) {
      with_minimum(
          benchmark::RegisterBenchmark(
              (name + std::to_string(files)).c_str(),
              [files, measure = measure](benchmark::State& state) { measure(state, files); })
              ->Unit(benchmark::kMillisecond)
              ->UseRealTime());
    }
  }
  return run_benchmarks(argc, argv, summarise);
}
