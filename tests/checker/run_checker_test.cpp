// The program as a vendor's script runs it: exit statuses, the two forms of
// output, the progress line.
#include "run_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "checker_fixture.h"
#include "import_rules.h"
#include "quiet_stdout.h"

namespace morvex::checker::testing {
namespace {

using ::testing::HasSubstr;

// These tests run the whole checker through run_program and compare its exit status, standard
// output and standard error with what a calling script relies on. The fixture lays out small
// catalogue folders with known outcomes: one that imports, one that mixes good and short files,
// one that warns and one that errs. The tests then vary the options over those folders, or add
// folders of many files for the progress line and the workers. Two free-standing tests at the end
// cover the parsing of a moment and the silencing of standard output.
class RunCheckerTest : public ::testing::Test {
 protected:
  // Each download file has a PIN.prt put in its own folder, except b.dat, whose template is in the
  // folder above. The strings kept are folders, so the runs also exercise the search for files in
  // them.
  RunCheckerTest() {
    good = scratch.put("good/item.DAT", joined(plain_download_lines())).parent_path().u8string();
    scratch.put("good/notes.txt", "not a download file");
    scratch.put("good/PIN.prt", kPinTemplate);
    scratch.put("mixed/PIN.prt", kPinTemplate);
    scratch.put("mixed/a.dat", joined(plain_download_lines()));
    // Two lines only, so the run finds 0 parameter lines where at least 9 are needed. Being one
    // folder down, it is reported only if the search goes into subfolders.
    scratch.put("mixed/deeper/b.dat", "QuorinVozi_Start\nEJP\n");
    mixed = (scratch.catalogue() / "mixed").u8string();
    std::vector<std::string> lines = plain_download_lines();
    lines[16] = "";  // an empty brand: a warning
    warned = scratch.put("warned/a.dat", joined(lines)).parent_path().u8string();
    scratch.put("warned/PIN.prt", kPinTemplate);
    lines = plain_download_lines();
    lines[8] = "Q=2";  // a key the template lacks: an error
    erred = scratch.put("erred/a.dat", joined(lines)).parent_path().u8string();
    scratch.put("erred/PIN.prt", kPinTemplate);
  }
  ScratchCatalogue scratch;
  std::string good;
  std::string mixed;
  std::string warned;
  std::string erred;
};

TEST_F(RunCheckerTest, ExitStatuses) {
  // Nothing is ever put here, so the path serves both as an input that does not exist and as a
  // work folder that does not.
  const std::string missing = (scratch.catalogue() / "missing").u8string();
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{good}, kAllImport},
      {{"--codepage", "CP1252", "--at", "2026-02-29 23:59:59", good}, kSomeDoNotImport + 1},
      {{"--codepage", "windows-1252", "--at", "2028-02-29 23:59:59", good}, kAllImport},
      {{mixed}, kSomeDoNotImport},
      {{good, mixed}, kSomeDoNotImport},
      {{}, kBadUsage},
      {{missing}, kBadUsage},
      {{good, missing}, kBadUsage},
      {{"--bogus", good}, kBadUsage},
      {{"--at", "2026-01-01", good}, kBadUsage},
      {{"--codepage", "klingon", good}, kBadUsage},
      {{"--work-folder", missing, good}, kBadUsage},
      {{"--help"}, kAllImport},
      {{"--version"}, kAllImport},
      {{warned}, kAllImport},
      {{"--strict", warned}, kSomeDoNotImport},
      {{"--strict", good}, kAllImport},
      {{erred}, kSomeDoNotImport},
      {{"--format", "gcc", erred}, kSomeDoNotImport},
      {{"--format", "sarif", "--strict", warned}, kSomeDoNotImport},
      {{"--format", "xml", good}, kBadUsage},
      {{"--json", "--format", "gcc", good}, kBadUsage},
      {{"--json", "--format", "json", good}, kAllImport},
      {{"--color", "sometimes", good}, kBadUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CheckerRun result = run_program(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    // A refused command line must also say something on standard error; the wording is left open.
    if (c.status == kBadUsage) {
      EXPECT_FALSE(result.err.empty());
    }
  }
}

TEST_F(RunCheckerTest, HelpAndVersion) {
  const CheckerRun help = run_program({"--help"});
  EXPECT_THAT(help.out, HasSubstr("Exit status:\n  0  every file imports"));
  EXPECT_THAT(help.out, HasSubstr("--strict"));
  EXPECT_THAT(help.out, HasSubstr("--format"));
  // The defaults as docs/checker.md gives them.
  EXPECT_THAT(help.out, HasSubstr("default: on Linux MORVEX_CODEPAGE (1252 when unset)"));
  // The parenthesis stays open because only this beginning of the text is matched.
  EXPECT_THAT(help.out, HasSubstr("(0, the default: one a core"));
  // The whole output is compared, so a new version number has to be changed here too.
  EXPECT_EQ(run_program({"--version"}).out, "morvex-check 2.00.0000\n");
}

TEST_F(RunCheckerTest, TextBlocksAndASummary) {
  const CheckerRun result = run_program({"--at", "2026-01-02 03:04:05", mixed});
  EXPECT_THAT(result.out, HasSubstr("a.dat: imports\n"));
  EXPECT_THAT(result.out, HasSubstr("b.dat: ends-silently: 0 parameter lines"));
  // The digits come from --at without the year: 01-02 03:04:05 gives 0102030405. Without a fixed
  // moment the name would differ on each run.
  EXPECT_THAT(result.out, HasSubstr("Zu_EJP-6_0102030405.prt"));
  EXPECT_THAT(
      result.out,
      HasSubstr("\n2 files: 1 imports, 0 asks-to-update, 1 ends-silently, 0 refused, 0 reuses\n"
                "findings: 1 error, 0 warnings, 0 notes\n"
                "by kind:\n  does-not-import       1 (error)\n"));
  // b.dat is too short to be counted under a template, so it falls under (none), and a.dat is the
  // one file under PIN.
  EXPECT_THAT(result.out, HasSubstr("by template:\n  (none): 1 file, 1 not importing, 1 with "
                                    "errors\n  PIN: 1 file, 0 not importing, 0 with errors\n"));
}

TEST_F(RunCheckerTest, OneJsonObjectALine) {
  // The objects come in the order item.DAT, a.dat, b.dat, then the summary. The upper-case
  // extension counts as a download file, while notes.txt and the templates add no object.
  const CheckerRun result = run_program({"--json", good, mixed, good});  // good twice: checked once
  std::istringstream lines(result.out);
  std::vector<nlohmann::json> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 4u);  // three files and the summary
  EXPECT_EQ(objects[0]["verdict"], "imports");
  EXPECT_EQ(objects[0]["attributes"].size(), 12u);
  EXPECT_EQ(objects[0]["expressions"][0],
            (nlohmann::json{{"line", 9}, {"text", "D=6"}, {"sent", "D=6"}}));
  EXPECT_EQ(objects[2]["verdict"], "ends-silently");
  EXPECT_EQ(objects[2]["reason"], "0 parameter lines where at least 9 are needed");
}

TEST_F(RunCheckerTest, ProgressOnlyForManyFilesAtATerminal) {
  // The bound is inclusive, which makes one file more than kFilesBeforeProgress. The 101 expected
  // below is that count, so it changes with the constant.
  for (int i = 0; i <= static_cast<int>(kFilesBeforeProgress); ++i) {
    scratch.put("many/" + std::to_string(i) + ".dat", "");
  }
  const std::string many = (scratch.catalogue() / "many").u8string();
  EXPECT_THAT(run_program({many}, true).err, HasSubstr("of 101 files checked"));
  EXPECT_EQ(run_program({many}, false).err, "");
  EXPECT_EQ(run_program({mixed}, true).err, "");
}

// Checked by workers, the files are reported as one process reports them:
// each once, in the order given, and counted alike.
TEST_F(RunCheckerTest, WorkersReportAsOneProcessDoes) {
  std::vector<std::string> lines = plain_download_lines();
  // Exactly three arguments stand before the paths, which the offset 3 in the last loop depends
  // on. The fixed moment keeps the outputs of separate runs comparable byte for byte.
  std::vector<std::string> arguments{"--json", "--at", "2026-01-02 03:04:05"};
  for (int i = 0; i < 150; ++i) {
    lines[6] = "EJP-" + std::to_string(i);
    // Three kinds of content take turns, 50 files of each, so neighbouring reports differ and a
    // swapped order would show.
    const std::string text = i % 3 == 0 ? "QuorinVozi_Start\nEJP\n"
                             : i % 3 == 1
                                 ? joined(lines)
                                 : "QuorinVozi_Start\nT\nO\nNOPE\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
    arguments.push_back(scratch.put("parallel/" + std::to_string(i) + ".dat", text).u8string());
  }
  scratch.put("parallel/PIN.prt", kPinTemplate);
  std::vector<std::string> one = arguments;
  one.insert(one.begin(), {"--jobs", "1"});
  std::vector<std::string> four = arguments;
  four.insert(four.begin(), {"--jobs", "4"});
  std::vector<std::string> one_a_core = arguments;
  one_a_core.insert(one_a_core.begin(), {"--jobs", "0"});
  const CheckerRun alone = run_program(one);
  const CheckerRun workers = run_program(four);
  EXPECT_EQ(workers.status, alone.status);
  EXPECT_EQ(workers.err, alone.err);
  EXPECT_EQ(workers.out, alone.out);
  EXPECT_EQ(run_program(one_a_core).out, alone.out);
  std::istringstream out(workers.out);
  std::size_t count = 0;
  // The summary object ends the loop uncounted, so count is the number of file reports.
  for (std::string line;
       std::getline(out, line) && !nlohmann::json::parse(line).contains("summary"); ++count) {
    // The paths are read from arguments, not from four, where --jobs and its value would shift
    // them by two.
    EXPECT_EQ(nlohmann::json::parse(line)["file"], arguments[3 + count]);
  }
  EXPECT_EQ(count, 150u);
}

TEST(ImportRules, Moments) {
  EXPECT_TRUE(parse_moment("2028-02-29 00:00:00"));
  // In turn: no leap year, a month of one digit, a T for the space, hour 24, a trailing character,
  // and nothing at all.
  for (const char* none : {"2026-02-29 00:00:00", "2026-1-02 03:04:05", "2026-01-02T03:04:05",
                           "2026-01-02 24:00:00", "2026-01-02 03:04:05x", ""}) {
    EXPECT_FALSE(parse_moment(none)) << none;
  }
}

// What the stand-in shows while a file is checked never reaches the report,
// also where the null device cannot be opened (a bare root without /dev).
TEST(QuietStdout, KeepsWhatTheHostShowsOutOfTheOutput) {
  // The cast gives both elements the type const char*; a bare nullptr would leave the list's type
  // undeducible.
  for (const char* device : {static_cast<const char*>(nullptr), "/no/such/null-device"}) {
    SCOPED_TRACE(device == nullptr ? "the null device" : device);
    ::testing::internal::CaptureStdout();
    std::printf("before ");
    {
      // The optional lets either constructor be chosen inside the if while the object lives to the
      // end of the block, so output is restored before "after" is printed.
      std::optional<QuietStdout> quiet;
      if (device == nullptr) {
        quiet.emplace();
      } else {
        quiet.emplace(device);
      }
      std::printf("[NX] Point dialog: Select Positioning Point!\n");
    }
    std::printf("after");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "before after");
  }
}

}  // namespace
}  // namespace morvex::checker::testing
