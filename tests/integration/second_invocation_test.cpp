// Two invocations in one session: whichever way the first import ends, the
// second starts clean and makes its part, as the designer runs Morvex again
// in the same NX session (the Windows flavour keeps module-wide state, such
// as the update prompt's hook handle, between invocations).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// The largest allocation the host with a memory limit grants, in bytes.
constexpr std::size_t kMemoryLimit = std::size_t{1} << 20;

const char kTopPart[] = R"({"expressions": [], "attributes": [], "components": []})";
const char kPinPart[] = R"({"expressions": [{"name": "D", "formula": "4"},
  {"name": "L", "formula": "100"}], "attributes": [], "components": []})";

std::string download_file(const std::string& template_name, const std::string& tail = "") {
  return "Version_Start\n2.00.0001\nhttps://vendor.example/morvex\nVersion_End\n"
         "QuorinVozi_Start\nEJP\nEJP-6-150\n" +
         template_name +
         "\nD=6\nL=150\nreserved 1\nreserved 2\n1\nEjector pin\nhttp://vendor.example/p.png\n"
         "Pin 6x150\nVozi\n1.2210\n3 days\nQuorinVozi_End\n" +
         tail;
}

// The calls of one invocation, from its UF_initialize to its UF_terminate;
// the name search's lookups left out, as a name taken in the same second
// asks once more.
std::vector<std::vector<nlohmann::json>> invocations(const HostRun& run) {
  std::vector<std::vector<nlohmann::json>> split;
  for (const nlohmann::json& entry : run.journal) {
    const std::string call = entry.value("call", "");
    if (call == "UF_initialize") split.emplace_back();
    if (split.empty() || call == "UF_PART_ask_part_tag") continue;
    split.back().push_back(entry);
  }
  return split;
}

std::vector<std::string> names_of(const std::vector<nlohmann::json>& calls) {
  std::vector<std::string> names;
  for (const nlohmann::json& entry : calls) names.push_back(entry.value("call", ""));
  return names;
}

class SecondInvocation : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", kTopPart);
    scratch.write("catalogue/PIN.prt", kPinPart);
    good = windows_path(scratch.write("catalogue/item.dat", download_file("PIN")));
  }
  // The new parts and the clone's copies in the assembly's folder.
  std::vector<std::string> made() const {
    std::vector<std::string> names;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name.rfind("Zu_EJP-6-150_", 0) == 0) names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> clone_files() const {
    std::vector<std::string> names;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name.rfind("PIN_", 0) == 0) names.push_back(name);
    }
    return names;
  }

  Scratch scratch;
  std::string good;  // the download file of a whole import
  // A whole import answered as the second invocation answers.
  std::string second_answers() const { return good + "\nlater\n4 5 6\ndone\n"; }
};

// The calls of a clean import in a fresh session, to hold the second
// invocation to.
std::vector<std::string> clean_import_calls(const std::string& answers_after_the_file) {
  Scratch scratch;
  scratch.write("mould/top.prt", kTopPart);
  scratch.write("catalogue/PIN.prt", kPinPart);
  const std::string path = windows_path(scratch.write("catalogue/item.dat", download_file("PIN")));
  const HostRun run = scratch.run({"--work", "mould/top.prt"}, path + answers_after_the_file);
  return names_of(invocations(run).at(0));
}

TEST_F(SecondInvocation, AfterEveryWayOutTheNextImportStartsCleanAndMakesItsPart) {
  const std::string bad_template =
      windows_path(scratch.write("catalogue/outside.dat", download_file("..\\outside")));
  // Read into memory whole, it needs more than the host with a memory limit
  // gives it.
  const std::string large = windows_path(
      scratch.write("catalogue/large.dat", download_file("PIN", std::string(kMemoryLimit, '\n'))));
  const struct {
    const char* what;
    std::string first_answers;
    std::vector<std::string> arguments;
    std::string told;      // by the first invocation
    std::size_t made = 0;  // parts the first invocation made
    bool memory_limited = false;
  } ways_out[] = {
      {"the point dialog failed", good + "\nlater\nfail\n", {}, "UF_PART_point() is wrong!", 1},
      {"the save failed",
       good + "\nlater\n",
       {"--fail", "UF_PART_save#1"},
       "The new part could not be saved: ",
       0},
      {"the copy did not open",
       good + "\nlater\n",
       {"--fail", "UF_PART_open#1"},
       "The cloned part could not be opened: ",
       0},
      {"the template was refused",
       bad_template + "\nlater\n",
       {},
       "The template name leaves the catalogue folder: ..\\outside",
       0},
      {"memory ran out while the file was read (an exception)",
       large + "\n",
       {},
       "Morvex stopped the import: out of memory.",
       0,
       true},
      // The answer does not fit in memory: the rest of its line is left for
      // the next file dialog, which refuses it and asks again.
      {"memory ran out while the update prompt was up (an exception)",
       good + "\nlater" + std::string(kMemoryLimit, ' ') + "\n",
       {},
       "Morvex stopped the import: out of memory.",
       0,
       true},
  };
  const std::vector<std::string> clean = clean_import_calls("\nlater\n4 5 6\ndone\n");
  for (const auto& way : ways_out) {
    SCOPED_TRACE(way.what);
    for (const std::string& name : scratch.files_in("mould")) {
      if (name != "top.prt") std::filesystem::remove(scratch.root() / "mould" / name);
    }
    scratch.write("mould/top.prt", kTopPart);
    std::vector<std::string> arguments = {"--work", "mould/top.prt", "--runs", "2", "--save-work"};
    arguments.insert(arguments.end(), way.arguments.begin(), way.arguments.end());
    if (way.memory_limited) {
      setenv("MORVEX_TEST_LARGEST_ALLOCATION", std::to_string(kMemoryLimit).c_str(), 1);
    }
    const HostRun run =
        scratch.run_host(way.memory_limited ? MORVEX_HOST_WITH_MEMORY_LIMIT_EXE : MORVEX_HOST_EXE,
                         arguments, way.first_answers + second_answers());
    unsetenv("MORVEX_TEST_LARGEST_ALLOCATION");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[NX] " + way.told));

    const std::vector<std::vector<nlohmann::json>> split = invocations(run);
    ASSERT_EQ(split.size(), 2u) << run.output;
    // The second invocation does what a clean import in a fresh session
    // does, and says nothing.
    EXPECT_EQ(names_of(split[1]), clean);
    EXPECT_THAT(names_of(split[1]), Not(Contains("uc1601")));
    for (const nlohmann::json& entry : split[1]) {
      const std::string call = entry["call"];
      if (call == "UF_ASSEM_ask_work_part") {
        EXPECT_NE(entry["result"], 0);
      } else if (call == "UF_PART_save" || call == "UF_ASSEM_add_part_to_assembly") {
        EXPECT_EQ(entry["result"], 0) << call;
      }
    }

    // Its part beside what the first made, its instance in the assembly,
    // no copy of the template left behind, nothing of the host held.
    EXPECT_EQ(made().size(), way.made + 1) << run.output;
    EXPECT_THAT(clone_files(), ::testing::IsEmpty());
    const nlohmann::json top = scratch.read_json("mould/top.prt");
    ASSERT_EQ(top["components"].size(), 1u) << run.output;
    EXPECT_EQ(top["components"][0]["origin"], nlohmann::json({4.0, 5.0, 6.0}));
    EXPECT_THAT(run.output, HasSubstr("host allocations not freed: 0"));
    EXPECT_THAT(run.output, HasSubstr("sessions opened 2, closed 2"));
  }
}

// After the point dialog failed, the part that was saved stays on disk and
// the clone's file is gone, before the next invocation runs.
TEST_F(SecondInvocation, AFailedPointDialogLeavesTheSavedPartAndNoCopy) {
  const HostRun run = scratch.run({"--work", "mould/top.prt"}, good + "\nlater\n1 2 3\nfail\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[NX] UF_PART_point() is wrong!"));
  ASSERT_EQ(made().size(), 1u) << run.output;
  EXPECT_EQ(scratch.read_json("mould/" + made()[0])["attributes"][0]["value"], "EJP-6-150");
  EXPECT_THAT(clone_files(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace morvex::integration
