// Whole invocations in a real NX session's shape: the mould displayed, the
// work part a positioned and turned sub-assembly of it. The designer picks
// on screen, in the displayed mould; every instance lands in the work part
// where he picked it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

const char kPinPart[] = R"({"expressions": [{"name": "D", "formula": "4"}],
  "attributes": [], "components": []})";
const char kEmptyPart[] = R"({"expressions": [], "attributes": [], "components": []})";

// The mould: the ejector plate at (100, 0, 0), turned half a turn about Z.
const char kHalfTurnMould[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "ejector.prt", "instance_name": "EJECTOR", "origin": [100, 0, 0],
   "orientation": [-1, 0, 0, 0, -1, 0, 0, 0, 1]}]})";
// Two levels: a frame at (0, 0, 50) turned a quarter turn about Z, holding
// the plate at (10, 0, 0).
const char kQuarterTurnMould[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "base.prt", "instance_name": "BASE", "origin": [0, 0, -35]},
  {"part": "frame.prt", "instance_name": "FRAME", "origin": [0, 0, 50],
   "orientation": [0, 1, 0, -1, 0, 0, 0, 0, 1]}]})";
const char kFrame[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "plate.prt", "instance_name": "PLATE", "origin": [10, 0, 0]}]})";

std::string download_file(const std::string& photo = "http://vendor.example/p.png") {
  return "Version_Start\n2.00.0000\nhttps://vendor.example/morvex\nVersion_End\n"
         "QuorinVozi_Start\nEJP\nEJP-6-150\nPIN\nD=6\nreserved 1\nreserved 2\n1\nEjector pin\n" +
         photo + "\nPin 6x150\nVozi\n1.2210\n3 days\nQuorinVozi_End\n";
}

std::vector<nlohmann::json> entries_of(const HostRun& run, const std::string& call) {
  std::vector<nlohmann::json> entries;
  for (const nlohmann::json& entry : run.journal) {
    if (entry.value("call", "") == call) entries.push_back(entry);
  }
  return entries;
}

void expect_near(const nlohmann::json& values, const std::vector<double>& wanted,
                 std::size_t count) {
  ASSERT_GE(values.size(), count) << values;
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_NEAR(values[i].get<double>(), wanted[i], 1e-9) << values;
  }
}

class DisplayedAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("catalogue/PIN.prt", kPinPart);
    download = windows_path(scratch.write("catalogue/item.dat", download_file()));
  }
  HostRun run(const std::string& work, const std::string& answers,
              std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--display", "mould/top.prt", "--work", work,
                                          "--save-work"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  Scratch scratch;
  std::string download;
};

// A pick at (130, 20, 5) on screen is (-30, -20, 5) in the turned plate, and
// the screen's X and Y axes are its -X and -Y. Both buttons place there.
TEST_F(DisplayedAssembly, BothButtonsPlaceWhereTheDesignerPickedInAHalfTurnedSubAssembly) {
  const struct {
    const char* name;
    std::vector<std::string> param;
    std::string pick;
    std::vector<double> axes;  // X then Y, in the work part
  } buttons[] = {
      {"oriented",
       {"--param", "MORVEX_IMPORT_ORIENTED"},
       "130 20 5  1 0 0  0 1 0\nback\n",
       {-1, 0, 0, 0, -1, 0}},
      {"points", {}, "130 20 5\ndone\n", {1, 0, 0, 0, 1, 0}},
  };
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.name);
    scratch.write("mould/top.prt", kHalfTurnMould);
    scratch.write("mould/ejector.prt", kEmptyPart);
    const HostRun run = this->run("mould/ejector.prt", download + "\n" + button.pick, button.param);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const nlohmann::json plate = scratch.read_json("mould/ejector.prt");
    ASSERT_EQ(plate["components"].size(), 1u) << run.output;
    expect_near(plate["components"][0]["origin"], {-30, -20, 5}, 3);
    expect_near(plate["components"][0]["orientation"], button.axes, 6);
    EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u)
        << "nothing is added to the displayed mould";
    // The mould is displayed again after the new part was, and the plate
    // is the work part again.
    EXPECT_TRUE(run.printed("top.prt  (displayed part)\n")) << run.output;
    EXPECT_TRUE(run.printed("ejector.prt  (work part)\n")) << run.output;
    EXPECT_EQ(run.count("UF_ASSEM_set_work_part"), 1) << run.output;
  }
}

TEST_F(DisplayedAssembly, AQuarterTurnTwoLevelsDownIsFollowedThroughBothLevels) {
  scratch.write("mould/top.prt", kQuarterTurnMould);
  scratch.write("mould/base.prt", kEmptyPart);
  scratch.write("mould/frame.prt", kFrame);
  scratch.write("mould/plate.prt", kEmptyPart);
  // The plate's origin is (0, 10, 50) on screen; (5, 10, 50) is 5 along
  // the screen's X, which is the plate's -Y.
  const HostRun run = this->run(
      "mould/plate.prt", download + "\n5 10 50  1 0 0  0 1 0\n0 10 50  0 1 0  -1 0 0\nback\n",
      {"--param", "MORVEX_IMPORT_ORIENTED"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const nlohmann::json components = scratch.read_json("mould/plate.prt")["components"];
  ASSERT_EQ(components.size(), 2u) << run.output;
  expect_near(components[0]["origin"], {0, -5, 0}, 3);
  expect_near(components[0]["orientation"], {0, -1, 0, 1, 0, 0}, 6);
  expect_near(components[1]["origin"], {0, 0, 0}, 3);
  expect_near(components[1]["orientation"], {1, 0, 0, 0, 1, 0}, 6);
  // The dialog starts each pick from the last one as it was picked on
  // screen, not as the plate gives it.
  const std::vector<nlohmann::json> dialogs = entries_of(run, "UF_UI_specify_csys");
  ASSERT_EQ(dialogs.size(), 3u);
  expect_near(dialogs[1]["args"]["origin"], {5, 10, 50}, 3);
}

// Where the work part is the displayed part, the picks go to the add as
// the dialog gave them, and nothing is mapped.
TEST_F(DisplayedAssembly, AWorkPartThatIsDisplayedMapsNothing) {
  scratch.write("mould/top.prt", kHalfTurnMould);
  scratch.write("mould/ejector.prt", kEmptyPart);
  const HostRun run = this->run("mould/top.prt", download + "\n130 20 5  0 1 0  -1 0 0\nback\n",
                                {"--param", "MORVEX_IMPORT_ORIENTED"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.count("UF_CSYS_map_point"), 0);
  EXPECT_EQ(run.count("UF_ASSEM_set_work_part"), 0);
  const nlohmann::json components = scratch.read_json("mould/top.prt")["components"];
  ASSERT_EQ(components.size(), 2u) << run.output;
  expect_near(components[1]["origin"], {130, 20, 5}, 3);
  expect_near(components[1]["orientation"], {0, 1, 0, -1, 0, 0}, 6);
}

// A part that is not in the displayed mould cannot be made its work part.
TEST_F(DisplayedAssembly, AWorkPartOutsideTheDisplayedPartIsRefused) {
  scratch.write("mould/top.prt", kHalfTurnMould);
  scratch.write("mould/ejector.prt", kEmptyPart);
  scratch.write("other/loose.prt", kEmptyPart);
  const HostRun run = this->run("other/loose.prt", "");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.printed("not the displayed part nor a component of it")) << run.output;
}

// An attribute NX refuses: the part is saved and placed without it, and the
// designer is told once, after the save, which and why.
TEST_F(DisplayedAssembly, AnAttributeTheHostRefusesIsToldOnceAfterTheSave) {
  scratch.write("mould/top.prt", kHalfTurnMould);
  scratch.write("mould/ejector.prt", kEmptyPart);
  const std::string photo = "http://vendor.example/" + std::string(118, 'p');  // 140
  const std::string long_download =
      windows_path(scratch.write("catalogue/long.dat", download_file(photo)));
  const HostRun run = this->run("mould/ejector.prt", long_download + "\n130 20 5\ndone\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string told =
      "The new part is saved without the attribute Zu_Photo: its text has 140 characters, more "
      "than the 132 NX takes.";
  const std::vector<nlohmann::json> messages = entries_of(run, "uc1601");
  ASSERT_EQ(messages.size(), 1u) << run.output;
  EXPECT_EQ(messages[0]["args"]["message"], told);
  const std::vector<std::string> calls = run.calls();
  const auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  EXPECT_LT(at("UF_PART_save"), at("uc1601"));
  EXPECT_LT(at("uc1601"), at("UF_UI_point_construct"));
  // Saved without it, with the attributes after it, and placed.
  std::vector<std::string> made;
  for (const std::string& name : scratch.files_in("mould")) {
    if (name.rfind("Zu_", 0) == 0) made.push_back(name);
  }
  ASSERT_EQ(made.size(), 1u);
  const nlohmann::json part = scratch.read_json("mould/" + made[0]);
  std::vector<std::string> titles;
  for (const nlohmann::json& attribute : part["attributes"]) titles.push_back(attribute["title"]);
  EXPECT_THAT(titles, ::testing::Not(::testing::Contains("Zu_Photo")));
  EXPECT_THAT(titles, ::testing::Contains("Zu_isAssem"));
  EXPECT_EQ(scratch.read_json("mould/ejector.prt")["components"].size(), 1u);
}

}  // namespace
}  // namespace morvex::integration
