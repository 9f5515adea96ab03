// The bad-input corpus: download files and situations that a designer's
// machine produces sooner or later, each with the outcome it must have:
// a part made, or a clear message and nothing made, or (where the format
// says so) a quiet end with nothing made. Every run is a whole import on
// the stand-in, checked with the invariants of the fault sweep as well.
// The fixtures lie in fixtures/; the large inputs are made here, and so
// are the situations around a good file (names, templates, the disk).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "figures.h"
#include "import_run.h"
#include "scenario.h"

namespace morvex::hardening {
namespace {

enum class Outcome { part_made, told, quiet };

struct CorpusCase {
  const char* name;
  const char* fixture;  // in fixtures/, or empty: made by `make`
  std::string (*make)();
  Outcome outcome;
  const char* told = "";  // a piece of what the user is told; "|" between alternatives
  Disturbance disturbance = Disturbance::none;
  std::vector<std::string> prompt_answers = {};
  int code_page = 1252;
  const char* work_part = "mould/top.prt";
};

std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(MORVEX_CORPUS_DIR) / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string valid_file() { return fixture("valid.dat"); }

std::string binary_garbage() {
  std::mt19937 random(20240611);
  std::string bytes(1 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// A line of 50 MB between the two blocks, which the reading must deliver
// whole and skip, and then the product block as usual.
std::string fifty_megabyte_line() {
  std::string text = valid_file();
  const std::size_t product = text.find("QuorinVozi_Start");
  text.insert(product, std::string(50u << 20, 'x') + "\n");
  return text;
}

std::string million_lines() {
  std::string text = valid_file();
  const std::size_t product = text.find("QuorinVozi_Start");
  std::string lines;
  lines.reserve(8u << 20);
  for (int i = 0; i < 1000000; ++i) lines += "line " + std::to_string(i % 1000) + "\n";
  text.insert(product, lines);
  return text;
}

// More than the 64 MiB a download file may have: long lines between the
// two blocks, so that the file would otherwise import.
std::string over_64_mebibytes() {
  std::string text = valid_file();
  const std::size_t product = text.find("QuorinVozi_Start");
  std::string lines;
  for (int i = 0; i < 65; ++i) lines += std::string((1u << 20) - 1, 'x') + "\n";
  text.insert(product, lines);
  return text;
}

std::vector<CorpusCase> corpus() {
  return {
      {"a valid file", "valid.dat", nullptr, Outcome::part_made},
      {"CR LF line ends", "crlf_line_ends.dat", nullptr, Outcome::part_made},
      {"NUL bytes in lines and markers", "nul_bytes.dat", nullptr, Outcome::part_made},
      {"the product marker ending in a NUL byte", "product_marker_with_zero_byte.dat", nullptr,
       Outcome::part_made},
      {"0x1A before the product block", "early_end_of_file.dat", nullptr, Outcome::quiet},
      {"0x1A after the product block", "end_of_file_after_the_product.dat", nullptr,
       Outcome::part_made},
      {"UTF-8 byte-order mark",
       "utf8_byte_order_mark.dat",
       nullptr,
       Outcome::part_made,
       "",
       Disturbance::none,
       {"later"}},
      {"UTF-16 byte-order mark", "utf16_byte_order_mark.dat", nullptr, Outcome::quiet},
      {"invalid sequences in code page 936",
       "cp936_invalid_sequences.dat",
       nullptr,
       Outcome::part_made,
       "",
       Disturbance::none,
       {},
       936},
      {"order code with every forbidden character and ..", "order_code_forbidden_characters.dat",
       nullptr, Outcome::part_made},
      {"order code with full-width look-alikes of . \\ : /", "order_code_fullwidth_look_alikes.dat",
       nullptr, Outcome::part_made},
      {"template name climbing out with full-width look-alikes",
       "template_fullwidth_parent_segment.dat", nullptr, Outcome::told,
       "leaves the catalogue folder|could not be cloned"},
      {"template name climbing out with ..", "template_parent_segment.dat", nullptr, Outcome::told,
       "leaves the catalogue folder"},
      {"template name climbing out with ../", "template_parent_segment_slashes.dat", nullptr,
       Outcome::told, "leaves the catalogue folder"},
      {"template name on a drive", "template_absolute_drive.dat", nullptr, Outcome::told,
       "leaves the catalogue folder"},
      // The download folder stands in front: the name stays in the catalogue.
      {"template name from the root", "template_absolute_root.dat", nullptr, Outcome::told,
       "could not be cloned"},
      {"template name with forbidden characters and a colon", "template_forbidden_characters.dat",
       nullptr, Outcome::told, "leaves the catalogue folder"},
      {"update address that is a program's path",
       "update_address_program.dat",
       nullptr,
       Outcome::told,
       "not a web address",
       Disturbance::none,
       {"update"}},
      {"update address that is a UNC path",
       "update_address_unc.dat",
       nullptr,
       Outcome::told,
       "not a web address",
       Disturbance::none,
       {"update"}},
      {"update address with the file: scheme",
       "update_address_file_scheme.dat",
       nullptr,
       Outcome::told,
       "not a web address",
       Disturbance::none,
       {"update"}},
      {"binary garbage", "", binary_garbage, Outcome::quiet},
      {"a 50 MB line", "", fifty_megabyte_line, Outcome::part_made},
      {"a million lines", "", million_lines, Outcome::part_made},
      {"a file over 64 MiB", "", over_64_mebibytes, Outcome::told, "too large"},
      {"a folder chosen as the file", "valid.dat", nullptr, Outcome::told,
       "Cannot read the download file", Disturbance::folder_after_dialog},
      {"the file removed between the dialog and the reading", "valid.dat", nullptr, Outcome::told,
       "Cannot read the download file", Disturbance::remove_after_dialog},
      {"a file that cannot be read", "valid.dat", nullptr, Outcome::told,
       "Cannot read the download file", Disturbance::unreadable},
      {"a read error in the middle of the file", "valid.dat", nullptr, Outcome::told,
       "Cannot read the download file", Disturbance::failing_read},
      {"a work part whose folder is missing", "valid.dat", nullptr, Outcome::part_made, "",
       Disturbance::work_folder_missing},
      {"a work part whose folder cannot be made again",
       "valid.dat",
       nullptr,
       Outcome::told,
       "Cannot create:",
       Disturbance::work_folder_parent_missing,
       {},
       1252,
       "site/mould/top.prt"},
  };
}

// One import of the corpus and the outcome it must have.
struct CorpusRun {
  Scenario scenario;
  Outcome outcome;
  std::string told;  // a piece of what the user is told; "|" between alternatives
  RunFaults faults = {};
};

Scenario scenario_of(const CorpusCase& item) {
  Scenario scenario;
  scenario.name = item.name;
  scenario.files = sample_parts();
  // A template beside the catalogue, which no download file may reach.
  scenario.files.push_back({"outside/PIN.prt", R"({"expressions": [], "attributes": [],
                                                   "components": []})"});
  scenario.work_part = item.work_part;
  if (scenario.work_part != "mould/top.prt") {
    scenario.files.push_back({scenario.work_part, R"({"expressions": [], "attributes": [],
                                                      "components": []})"});
  }
  scenario.files.push_back(
      {scenario.download_file, item.make != nullptr ? item.make() : fixture(item.fixture)});
  scenario.prompt_answers = item.prompt_answers;
  scenario.point_answers = {"5 5 0", "done"};
  scenario.code_page = item.code_page;
  scenario.disturbance = item.disturbance;
  scenario.quiet_end_allowed = item.outcome == Outcome::quiet;
  return scenario;
}

// The sample pin's import when the names, the templates or the disk make
// it hard: the template's copy named like the new part (the two being one
// file, under one name or two), a name already taken, templates in a
// subfolder, a colon, a save that fails, a full disk, a folder nobody may
// write into.
std::vector<CorpusRun> situations() {
  const std::string stamp = stamp_of(Scenario().now);
  const std::string new_part = "mould/Zu_EJP-6-150_" + stamp + ".prt";
  std::vector<CorpusRun> runs;
  runs.reserve(32);  // the helpers below answer pointers into it
  const auto made = [&](Scenario scenario) {
    runs.push_back({std::move(scenario), Outcome::part_made, ""});
    return &runs.back().scenario;
  };
  const auto told = [&](Scenario scenario, const char* text) {
    runs.push_back({std::move(scenario), Outcome::told, text});
    return &runs.back();
  };

  const char kLikeTheNewPart[] = "catalogue/Zu_EJP-6-150.prt";
  made(pin_import("the template's copy named like the new part", "Zu_EJP-6-150", "EJP-6-150",
                  kLikeTheNewPart));
  made(pin_import("the copy named like the new part, written with a \".\\\" segment",
                  ".\\Zu_EJP-6-150", "EJP-6-150", kLikeTheNewPart));
  made(pin_import("the copy named like the new part, written with a \"./\" segment",
                  "./Zu_EJP-6-150", "EJP-6-150", kLikeTheNewPart));
  // Windows folds the letter case of file names, and so does the stand-in:
  // the copy and the new part are one file, which the save writes.
  made(pin_import("the copy named like the new part in other letter case", "zu_ejp-6-150",
                  "EJP-6-150", "catalogue/zu_ejp-6-150.prt"));
  Scenario* cyrillic = made(pin_import(
      "the copy named like the new part in Cyrillic of other case (1251)", "Zu_\xef\xe8\xed-6",
      "\xcf\xc8\xcd-6", "catalogue/Zu_\xd0\xbf\xd0\xb8\xd0\xbd-6.prt"));
  cyrillic->code_page = 1251;
  made(pin_import("the template's copy and the new part one file under two names", "PIN",
                  "EJP-6-150"))
      ->links.push_back({new_part, "PIN_" + stamp + ".prt"});
  made(pin_import("the new part's first name taken", "PIN", "EJP-6-150"))
      ->files.push_back({new_part, R"({"expressions": [], "attributes": [], "components": []})"});

  made(pin_import("a template in a subfolder, written with \"\\\"", "sub\\PIN", "EJP-6-150",
                  "catalogue/sub/PIN.prt"));
  made(pin_import("a template in a subfolder, written with \"/\"", "sub/PIN", "EJP-6-150",
                  "catalogue/sub/PIN.prt"));
  made(pin_import("a template name from the root, written with \"\\\"", "\\PIN", "EJP-6-150"));
  // On NTFS the name would be a stream of the designer's file PIN.
  told(pin_import("a colon in the template name", "PIN:x", "EJP-6-150", "catalogue/PIN:x.prt"),
       "leaves the catalogue folder");

  told(pin_import("a save that fails", "PIN", "EJP-6-150"), "could not be saved")->faults.host = {
      HostFault::Way::standin, "UF_PART_save", 1};
  // Room for the template's copy, not for the new part with its attributes.
  told(pin_import("a full disk", "PIN", "EJP-6-150"), "could not be saved")
      ->scenario.free_disk_space = 1024;
  told(pin_import("an assembly folder nobody may write into", "PIN", "EJP-6-150"),
       "could not be cloned")
      ->scenario.disturbance = Disturbance::work_folder_read_only;
  return runs;
}

std::vector<CorpusRun> corpus_runs() {
  std::vector<CorpusRun> runs;
  for (const CorpusCase& item : corpus()) {
    runs.push_back({scenario_of(item), item.outcome, item.told});
  }
  for (CorpusRun& run : situations()) runs.push_back(std::move(run));
  return runs;
}

CorpusCase case_named(const std::string& name) {
  for (const CorpusCase& item : corpus()) {
    if (item.name == name) return item;
  }
  ADD_FAILURE() << "no case " << name;
  return corpus().front();
}

bool told(const RunReport& report, const std::string& pieces) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = pieces.find('|', from);
    const std::string piece = pieces.substr(from, bar - from);
    for (const auto* texts : {&report.messages, &report.message_boxes}) {
      for (const std::string& text : *texts) {
        if (text.find(piece) != std::string::npos) return true;
      }
    }
    if (bar == std::string::npos) return false;
    from = bar + 1;
  }
}

// Answers what is wrong with the run's outcome, or nothing.
std::string outcome_problem(const CorpusRun& run, const RunReport& report) {
  const std::string work_folder =
      std::filesystem::path(run.scenario.work_part).parent_path().string();
  if (!report.opened_addresses.empty()) return "an address reached the shell";
  switch (run.outcome) {
    case Outcome::part_made:
      if (report.saved_files.size() != 1) return "no part (or more than one) was saved";
      if (std::filesystem::path(report.saved_files.front()).parent_path() != work_folder) {
        return "the new part lies outside the work part's folder";
      }
      if (report.instances_added != 1) return "the picked instance was not placed";
      return "";
    case Outcome::told:
      if (!told(report, run.told)) return "not told \"" + run.told + "\"";
      if (!report.saved_files.empty() || report.instances_added != 0) return "a part was made";
      return "";
    case Outcome::quiet:
      if (!report.messages.empty() || !report.message_boxes.empty()) return "something was shown";
      if (!report.saved_files.empty()) return "a part was made";
      return "";
  }
  return "";
}

TEST(BadInput, EveryInputEndsAsExpectedAndKeepsEveryInvariant) {
  int inputs = 0;
  int as_expected = 0;
  int checks = 0;
  int checks_passed = 0;
  for (const CorpusRun& run : corpus_runs()) {
    const RunReport report = run_import(run.scenario, run.faults);
    ++inputs;
    checks += report.checks;
    checks_passed += report.checks - static_cast<int>(report.broken.size());
    EXPECT_TRUE(report.clean()) << run.scenario.name << "\n" << report.describe();
    const std::string problem = outcome_problem(run, report);
    EXPECT_EQ(problem, "") << run.scenario.name << "\n" << report.describe();
    if (problem.empty()) ++as_expected;
  }
  record_figures("corpus", std::to_string(inputs) + " bad inputs tried, " +
                               std::to_string(as_expected) + " with the expected outcome, " +
                               std::to_string(checks_passed) + " of " + std::to_string(checks) +
                               " checks passed");
}

// What the text of the file carries through to the part: the order code as
// read, the name under the code page's rules.
TEST(BadInputContent, AMarkedUtf8FileKeepsItsVersionCheckAndItsText) {
  RunReport report = run_import(scenario_of(case_named("UTF-8 byte-order mark")), RunFaults{});
  EXPECT_EQ(report.prompts, 1) << "the version line was not recognised";
  EXPECT_EQ(report.saved_attributes["ZU_TYPE"], "Ø6 Auswerferstift – gehärtet");
}

TEST(BadInputContent, AZeroByteEndsItsLineAndNothingElse) {
  RunReport report =
      run_import(scenario_of(case_named("NUL bytes in lines and markers")), RunFaults{});
  // The type code "EJ", a zero byte and "P" is "EJ", and the parameters
  // after it are all kept; "Ejector", a zero byte and "pin" is "Ejector".
  EXPECT_EQ(report.saved_attributes["Zu_ParaList_1"], "%Type=EJ;D=6;L=150;do=2;AddinType=0%");
  EXPECT_EQ(report.saved_attributes["ZU_TYPE"], "Ejector");
}

TEST(BadInputContent, ForbiddenCharactersStayInTheOrderCodeButNotInTheFileName) {
  for (const char* item : {"order code with every forbidden character and ..",
                           "order code with full-width look-alikes of . \\ : /"}) {
    RunReport report = run_import(scenario_of(case_named(item)), RunFaults{});
    ASSERT_EQ(report.saved_files.size(), 1u) << item << "\n" << report.describe();
    const std::string name = std::filesystem::path(report.saved_files.front()).filename().string();
    EXPECT_EQ(name.find_first_of("\\/:*?\"<>|\x01\x1f"), std::string::npos) << name;
  }
  RunReport report = run_import(
      scenario_of(case_named("order code with every forbidden character and ..")), RunFaults{});
  EXPECT_EQ(report.saved_attributes["Zu_Order"], "..\\..\\x/y:z*?\"<>|\x01\x1f..");
}

}  // namespace
}  // namespace morvex::hardening
