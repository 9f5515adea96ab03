// Figure 6: morvex-check on a folder of generated download files, in files
// per second, against a loop that only opens each file and reads it to its
// end through the same platform. The checker's side is everything but the
// folder search: the whole import of each file on the stand-in, its
// journal entries taken in memory, and the JSON line of each file.
//
// Figure 6b: the same folder checked as the program checks it, in four
// worker processes, in wall time a file, against the same imports run one
// after another in this process (on the stand-in, the file dialog
// answering each file, without the checker).
//
// Figure 6c: a run of the checker in one process as the folders grow, in
// wall time a file: a flat folder of download files that is also their
// work folder (the default), and 100 download files with a work folder
// of that many entries (--work-folder); each run makes its own checker,
// so that what it takes of the work folder once a run counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "answering_platform.h"
#include "bench_files.h"
#include "entry/session_frame.h"
#include "figure_reporter.h"
#include "file_check.h"
#include "file_checks.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "paths.h"
#include "platform/make_platform.h"
#include "report.h"
#include "standin_control.h"
#include "stdout_silencer.h"
#include "work_folder_names.h"

namespace morvex::bench {
namespace {

namespace fs = std::filesystem;
using checker::FileCheck;
using checker::FileChecker;

// The brief run of scripts/test-bench.sh takes the small folder only.
constexpr std::int64_t kSmallFolder = 100;
constexpr std::int64_t kLargeFolder = 10000;
constexpr std::int64_t kLargeWorkFolder = 100000;
// The files of a run that shares one listing of the large work folder.
constexpr std::int64_t kRunOfTheLargeWorkFolder = 1000;
// The cores figure 6b checks on.
constexpr unsigned kCores = 4;
// Both sides of figure 6b get this one fixed time: the checker through its settings, the plain
// imports through AnsweringPlatform. No result therefore depends on when the benchmark runs.
constexpr LocalTime kAt{2026, 12, 22, 9, 30, 5, 0};
constexpr const char* kEmptyPart = R"({"expressions": [], "attributes": [], "components": []})";

// D and L carry the names that the download files give values for, and HD and HT follow from D.
// With the D of 6 written here HD comes to 10 and HT to 5; from D = 8 on, HT is 6.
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
  // D runs from 3 to 22 and L from 50 to 449. Number 25 gives D8 and L75, so the order code
  // EJP-D8-L75. As 20 divides 400, the text repeats after 400 numbers: file 400 equals file 0, and
  // the large folder holds 400 different texts, 25 times over.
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
  // The template must lie in the same folder as the download files, under the name their
  // ejector_pin line gives. The work assembly gets a folder of its own, so that parts saved beside
  // it do not mix with the catalogue.
  explicit Catalogue(std::int64_t files) {
    fs::create_directories(folder() / "catalogue");
    fs::create_directories(folder() / "assembly");
    // imports_one_after_another spares this file by its name when it clears the folder, so the two
    // must agree.
    write_file(folder() / "assembly" / "top.prt", kEmptyPart);
    write_file(folder() / "catalogue" / "ejector_pin.prt", kTemplatePart);
    for (int i = 0; i < files; ++i) {
      const fs::path path = folder() / "catalogue" / ("item_" + std::to_string(i) + ".dat");
      write_file(path, download_file(i));
      // The paths are noted as the files are made, so the benchmarks never search the folder and
      // their times hold no search.
      paths_.push_back(path);
    }
  }
  fs::path folder() const { return folder_.root(); }
  const std::vector<fs::path>& paths() const { return paths_; }

  // The first request for a size makes the folder and later ones get the same object. The
  // benchmarks call this ahead of their timed loops, so writing 10000 files is not measured, and a
  // size whose benchmarks are filtered out is never made. The reference stays good until the
  // program ends, as nothing is taken out of the map.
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

// The work folder entries of figure 6c: empty files, as a shared folder
// holds them; made once for each size.
class WorkFolder {
 public:
  explicit WorkFolder(std::int64_t entries) {
    for (std::int64_t i = 0; i < entries; ++i) {
      write_file(folder() / ("entry_" + std::to_string(i) + ".txt"), "");
    }
  }
  fs::path folder() const { return folder_.root(); }

  static const WorkFolder& of(std::int64_t entries) {
    static std::map<std::int64_t, std::unique_ptr<WorkFolder>> made;
    std::unique_ptr<WorkFolder>& folder = made[entries];
    if (!folder) folder = std::make_unique<WorkFolder>(entries);
    return *folder;
  }

 private:
  testing::ScratchFolder folder_{"morvex-bench-work"};
};

// One run of a checker over the files; false when one did not import.
bool check_run(const std::vector<fs::path>& paths, const fs::path& work_folder) {
  checker::CheckSettings settings;
  settings.at = kAt;
  settings.work_folder = work_folder;  // empty: each file's own folder
  // Listed once for the run, as the program lists them before its workers.
  settings.work_folders = std::make_shared<checker::WorkFolders>();
  settings.work_folders->take_for(paths, settings.work_folder);
  FileChecker checker(make_platform(), settings);
  std::ostringstream line;
  for (const fs::path& path : paths) {
    const FileCheck check = checker.check(path, path.string());
    if (check.verdict != checker::Verdict::imports) return false;
    line.str("");
    line << checker::file_report(checker::Format::json, check, false);
  }
  return true;
}

void flat_folder(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  for (auto _ : state) {
    if (!check_run(catalogue.paths(), {})) {
      state.SkipWithError("a generated file did not import");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * files);
}

void large_work_folder(benchmark::State& state, std::int64_t files, std::int64_t entries) {
  const Catalogue& catalogue = Catalogue::of(files);
  const WorkFolder& work = WorkFolder::of(entries);
  for (auto _ : state) {
    if (!check_run(catalogue.paths(), work.folder())) {
      state.SkipWithError("a generated file did not import");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * files);
}

void open_and_read(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  std::unique_ptr<Platform> platform = make_platform();
  std::vector<std::u16string> windows_paths;
  for (const fs::path& path : catalogue.paths()) {
    windows_paths.push_back(checker::windows_form(*platform, path));
  }
  std::vector<char> block(64 * 1024);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::u16string& path : windows_paths) {
      std::unique_ptr<SequentialFile> file = platform->open_for_reading(path);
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
  settings.at = kAt;
  settings.work_folder = catalogue.folder() / "assembly";
  FileChecker checker(std::move(platform), settings);
  std::ostringstream line;
  std::size_t imported = 0;
  for (auto _ : state) {
    imported = 0;
    for (const fs::path& path : catalogue.paths()) {
      const FileCheck check = checker.check(path, path.string());
      imported += check.verdict == checker::Verdict::imports ? 1 : 0;
      line.str("");
      line << checker::file_report(checker::Format::json, check, false);
    }
    benchmark::DoNotOptimize(imported);
  }
  if (imported != catalogue.paths().size()) state.SkipWithError("a generated file did not import");
  state.SetItemsProcessed(state.iterations() * files);
}

void checked_on_cores(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  std::vector<checker::FoundFile> found;
  for (const fs::path& path : catalogue.paths()) found.push_back({path, path.string()});
  checker::CheckSettings settings;
  settings.at = kAt;
  settings.work_folder = catalogue.folder() / "assembly";
  std::size_t imported = 0;
  checker::FileChecks checks;
  checks.make_checker = [&] { return std::make_unique<FileChecker>(make_platform(), settings); };
  checks.format = [](const FileCheck& check) {
    return checker::checked_file(checker::Format::json, check, false);
  };
  checks.done = [&](const checker::CheckedFile& file) {
    const checker::FileFacts facts = checker::FileFacts::from_json(file.facts);
    imported += facts.verdict == checker::Verdict::imports ? 1 : 0;
  };
  checks.progress = [](std::size_t) {};
  for (auto _ : state) {
    imported = 0;
    if (!checker::check_files(found, kCores, checks)) {
      state.SkipWithError("a worker failed");
      return;
    }
  }
  if (imported != found.size()) state.SkipWithError("a generated file did not import");
  state.SetItemsProcessed(state.iterations() * files);
}

void imports_one_after_another(benchmark::State& state, std::int64_t files) {
  const Catalogue& catalogue = Catalogue::of(files);
  std::unique_ptr<Platform> real = make_platform();
  const fs::path assembly = catalogue.folder() / "assembly";
  const std::string work_part = (assembly / "top.prt").string();
  std::vector<std::u16string> chosen;
  for (const fs::path& path : catalogue.paths())
    chosen.push_back(checker::windows_form(*real, path));
  const NxOpenCalls calls = linked_nx_open_calls();
  std::size_t saved = 0;
  const StdoutSilencer silenced;
  for (auto _ : state) {
    saved = 0;
    for (const std::u16string& file : chosen) {
      // The reset has to come first: the work part and the line source set below belong to the
      // session that starts here.
      standin::reset();
      if (standin::open_work_part(work_part)) {
        state.SkipWithError("the work assembly cannot be opened");
        return;
      }
      // A console question finds the input at its end, so no session can wait for a person.
      standin::set_line_source([]() -> std::optional<std::string> { return std::nullopt; });
      // The platform is declared before the host that is built on it, so the host is destroyed
      // first.
      testing::AnsweringPlatform platform(*real, file, kAt);
      const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
      run_session(*host, platform);
      // Takes away what the import saved, so the next one finds top.prt alone. This matters in the
      // large folder, where the order codes repeat after 400 files and a part left behind could
      // meet a later one with the same code.
      for (const fs::directory_entry& entry : fs::directory_iterator(assembly)) {
        if (entry.path().filename() == "top.prt") continue;
        fs::remove(entry.path());
        ++saved;
      }
    }
  }
  // Holds only if each import left exactly one file in the folder.
  if (saved != chosen.size()) state.SkipWithError("a generated file did not import");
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
  out << "Figure 6b: morvex-check in " << kCores
      << " worker processes against the same imports one after another, wall time a file\n";
  for (std::int64_t files : {kSmallFolder, kLargeFolder}) {
    const std::string size = "/" + std::to_string(files);
    const auto checked = report.seconds("checked_on_cores" + size);
    const auto imports = report.seconds("imports_one_after_another" + size);
    if (!checked && !imports) continue;
    char row[200];
    const double n = static_cast<double>(files);
    std::snprintf(row, sizeof row,
                  "  %6lld files: checked %7.1f us a file, imported one after another %7.1f us a "
                  "file, ratio %s\n",
                  static_cast<long long>(files), checked ? *checked * 1e6 / n : 0.0,
                  imports ? *imports * 1e6 / n : 0.0, format_ratio(checked, imports).c_str());
    out << row;
  }
  out << "  (aim: at most 300 us a file on " << kCores << " cores)\n";
  out << "Figure 6c: morvex-check in one process as the folders grow, wall time a file of the "
         "run\n";
  const auto row = [&](const char* what, const std::string& small, const std::string& large,
                       std::int64_t files_small, std::int64_t files_large) {
    const auto at_small = report.seconds(small);
    const auto at_large = report.seconds(large);
    if (!at_small && !at_large) return;
    const auto per_file = [](std::optional<double> seconds, std::int64_t files) {
      return seconds ? std::optional<double>(*seconds * 1e6 / static_cast<double>(files))
                     : std::nullopt;
    };
    const std::optional<double> per_small = per_file(at_small, files_small);
    const std::optional<double> per_large = per_file(at_large, files_large);
    char line[240];
    std::snprintf(line, sizeof line, "  %s: %9.1f us a file against %9.1f us, ratio %s\n", what,
                  per_large.value_or(0.0), per_small.value_or(0.0),
                  format_ratio(per_large, per_small).c_str());
    out << line;
  };
  row("flat folder, 10000 download files against 100", "flat_folder/100", "flat_folder/10000",
      kSmallFolder, kLargeFolder);
  row("100 files, work folder of 100000 entries against 100", "large_work_folder/100",
      "large_work_folder/100000", kSmallFolder, kSmallFolder);
  row("1000 files, work folder of 100000 entries against 100 files, 100 entries",
      "large_work_folder/100", "large_work_folder_1000_files/100000", kSmallFolder,
      kRunOfTheLargeWorkFolder);
  out << "  (aim: linear, a ratio near 1)\n";
}

}  // namespace morvex::bench

int main(int argc, char** argv) {
  using namespace morvex::bench;
  using Measure = void (*)(benchmark::State&, std::int64_t);
  for (std::int64_t files : {kSmallFolder, kLargeFolder}) {
    for (auto [name, measure] :
         {std::pair<const char*, Measure>{"open_and_read/", &open_and_read},
          std::pair<const char*, Measure>{"check_files/", &check_files},
          std::pair<const char*, Measure>{"imports_one_after_another/", &imports_one_after_another},
          std::pair<const char*, Measure>{"checked_on_cores/", &checked_on_cores}}) {
      with_minimum(
          benchmark::RegisterBenchmark(
              (name + std::to_string(files)).c_str(),
              [files, measure = measure](benchmark::State& state) { measure(state, files); })
              ->Unit(benchmark::kMillisecond)
              ->UseRealTime());
    }
  }
  for (std::int64_t files : {kSmallFolder, kLargeFolder}) {
    with_minimum(benchmark::RegisterBenchmark(
                     ("flat_folder/" + std::to_string(files)).c_str(),
                     [files](benchmark::State& state) { flat_folder(state, files); })
                     ->Unit(benchmark::kMillisecond)
                     ->UseRealTime());
  }
  // The work folder's names are read once a run: a run of more files
  // shares that listing among them.
  for (auto [files, entries] :
       {std::pair{kSmallFolder, kSmallFolder}, std::pair{kSmallFolder, kLargeWorkFolder},
        std::pair{kRunOfTheLargeWorkFolder, kLargeWorkFolder}}) {
    const std::string name = files == kSmallFolder
                                 ? "large_work_folder/"
                                 : "large_work_folder_" + std::to_string(files) + "_files/";
    with_minimum(
        benchmark::RegisterBenchmark((name + std::to_string(entries)).c_str(),
                                     [files = files, entries = entries](benchmark::State& state) {
                                       large_work_folder(state, files, entries);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime());
  }
  return run_benchmarks(argc, argv, summarise);
}
