// Whole invocations of the replace button through morvex-host: a pin an
// import made, placed three times in the work part, replaced by the part of
// another download file; and every way out leaving the assembly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

const char kOldPin[] = "Zu_EJP-6-150_0101080000.prt";

// The designer's mould: a base plate and three instances of the pin, each at
// its own place, turn, layer and reference set.
const char kTopPart[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "base.prt", "instance_name": "BASE", "origin": [0, 0, -35]},
  {"part": "Zu_EJP-6-150_0101080000.prt", "instance_name": "PIN_A", "origin": [0, 0, 50]},
  {"part": "Zu_EJP-6-150_0101080000.prt", "instance_name": "PIN_B", "origin": [120, 0, 50],
   "orientation": [0, 1, 0, -1, 0, 0, 0, 0, 1], "layer": 7, "reference_set": "MODEL"},
  {"part": "Zu_EJP-6-150_0101080000.prt", "instance_name": "PIN_C", "origin": [-60, 80, 50],
   "layer": 250, "reference_set": "BODY"}]})";
const char kBasePart[] = R"({"expressions": [], "attributes": [], "components": []})";
const char kMadePin[] = R"({"expressions": [{"name": "D", "formula": "6"}],
  "attributes": [{"title": "Zu_Order", "type": "text", "value": "EJP-6-150"}],
  "components": []})";
const char kPinTemplate[] = R"({
  "expressions": [{"name": "D", "formula": "4"}, {"name": "L", "formula": "100"}],
  "attributes": [], "components": []})";

std::string download_file(const std::string& template_name) {
  return "Version_Start\n2.00.0000\nhttps://vendor.example/morvex\nVersion_End\n"
         "QuorinVozi_Start\nEJP\nEJP-8-200\n" +
         template_name +
         "\nD=8\nL=200\nreserved 1\nreserved 2\n1\nEjector pin\n"
         "http://vendor.example/pictures/ejector-pin.png\nPin 8x200\nVozi\n1.2210\n3 days\n"
         "QuorinVozi_End\n";
}

class ReplaceButton : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", kTopPart);
    scratch.write("mould/base.prt", kBasePart);
    scratch.write(std::string("mould/") + kOldPin, kMadePin);
    scratch.write("catalogue/PIN.prt", kPinTemplate);
    download = windows_path(scratch.write("catalogue/item.dat", download_file("PIN")));
    top_before = scratch.read("mould/top.prt");
  }
  HostRun run(const std::string& answers, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--work", "mould/top.prt", "--param", "MORVEX_REPLACE",
                                          "--save-work"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  nlohmann::json components() const { return scratch.read_json("mould/top.prt")["components"]; }
  std::vector<std::string> new_parts() const {
    std::vector<std::string> made;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name.rfind("Zu_EJP-8-200_", 0) == 0) made.push_back(name);
    }
    return made;
  }
  // The work part as the designer left it, saved again: the same
  // components, in the same order.
  void expect_unchanged(const HostRun& run) const {
    const nlohmann::json before = nlohmann::json::parse(top_before)["components"];
    const nlohmann::json after = components();
    ASSERT_EQ(after.size(), before.size()) << run.output;
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i]["part"], before[i]["part"]) << run.output;
      EXPECT_EQ(after[i]["instance_name"], before[i]["instance_name"]);
      EXPECT_EQ(after[i]["origin"], before[i]["origin"]);
      EXPECT_EQ(after[i]["layer"], before[i].value("layer", -1));
    }
    EXPECT_EQ(scratch.read(std::string("mould/") + kOldPin), kMadePin);
  }

  Scratch scratch;
  std::string download;
  std::string top_before;
};

TEST_F(ReplaceButton, EveryInstanceBecomesTheNewPartAtItsPlaceUnderOneUndoMark) {
  const HostRun run = this->run("PIN_B\n" + download + "\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<std::string> made = new_parts();
  ASSERT_EQ(made.size(), 1u) << run.output;
  EXPECT_TRUE(run.printed("[NX] Morvex replaced 3 instances of " + std::string(kOldPin) + " with " +
                          made[0] + "."))
      << run.output;
  EXPECT_FALSE(run.printed("Point dialog")) << "no placing";

  const nlohmann::json after = components();
  ASSERT_EQ(after.size(), 4u) << run.output;
  EXPECT_EQ(after[0]["instance_name"], "BASE");
  const nlohmann::json before = nlohmann::json::parse(top_before)["components"];
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i]["part"], made[0]);
    EXPECT_EQ(after[i]["instance_name"], made[0].substr(0, made[0].size() - 4));
    EXPECT_EQ(after[i]["origin"], before[i]["origin"]);
    const nlohmann::json axes =
        before[i].value("orientation", nlohmann::json::array({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(after[i]["orientation"], axes);
    EXPECT_EQ(after[i]["reference_set"], before[i].value("reference_set", nlohmann::json()));
  }
  // On the work layer, on 7 and on 250, as before.
  EXPECT_EQ(after[1]["layer"], 1);
  EXPECT_EQ(after[2]["layer"], 7);
  EXPECT_EQ(after[3]["layer"], 250);
  // The old part's file stays as it was: other assemblies may use it.
  EXPECT_EQ(scratch.read(std::string("mould/") + kOldPin), kMadePin);

  int marks = 0;
  for (const nlohmann::json& entry : run.journal) {
    if (entry["call"] != "UF_UNDO_set_mark") continue;
    ++marks;
    EXPECT_EQ(entry["args"]["mark_name"], "Morvex EJP-8-200");
    EXPECT_EQ(entry["args"]["visibility"], 0);
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(run.count("UF_UNDO_undo_to_mark"), 0);
}

TEST_F(ReplaceButton, OneUndoTakesTheReplacementBack) {
  const HostRun run = this->run("PIN_A\n" + download + "\n", {"--undo"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.printed("Morvex replaced 3 instances")) << run.output;
  expect_unchanged(run);
}

// Every way out before the replacement, and each refusal of NX half way:
// the assembly is as it was, and the designer knows why (or cancelled).
TEST_F(ReplaceButton, EveryWayOutLeavesTheAssemblyAsItWas) {
  scratch.write("catalogue/missing.dat", download_file("NO_SUCH_TEMPLATE"));
  const std::string missing = windows_path(scratch.root() / "catalogue/missing.dat");
  struct Case {
    const char* what;
    std::string answers;
    std::vector<std::string> faults;
    const char* told;  // printed; null: only the dialogs
    bool part_made;
    bool file_dialog_shown = true;
  };
  const Case cases[] = {
      {"the selection cancelled", "done\n", {}, nullptr, false, false},
      {"the selection at the end of input", "", {}, nullptr, false, false},
      {"the selection dialog failing",
       "fail\n",
       {},
       "The selection dialog could not be shown.",
       false,
       false},
      {"a component no import made",
       "BASE\n",
       {},
       "Morvex cannot replace base.prt: no import made it (it carries no Zu_Order).",
       false,
       false},
      {"the file dialog cancelled", "PIN_A\ncancel\n", {}, nullptr, false},
      {"a file that does not import", "PIN_A\n" + missing + "\n", {}, nullptr, false},
      {"no undo mark",
       "PIN_A\n" + download + "\n",
       {"UF_UNDO_set_mark"},
       "Morvex replaced nothing: NX set no undo mark",
       true},
      {"the second removal refused",
       "PIN_A\n" + download + "\n",
       {"UF_ASSEM_remove_instance#2"},
       "Morvex replaced nothing: NX refused to put",
       true},
      {"the third add refused",
       "PIN_A\n" + download + "\n",
       {"UF_ASSEM_add_part_to_assembly#3"},
       "Morvex replaced nothing: NX refused to put",
       true},
      {"a layer NX does not give",
       "PIN_A\n" + download + "\n",
       {"UF_OBJ_ask_display_properties#4"},
       "Morvex replaced nothing: NX no longer tells where",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const std::string& made : new_parts())
      std::filesystem::remove(scratch.root() / "mould" / made);
    std::vector<std::string> extra;
    for (const std::string& fault : c.faults) {
      extra.push_back("--fail");
      extra.push_back(fault);
    }
    const HostRun run = this->run(c.answers, extra);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    if (c.told != nullptr) {
      EXPECT_TRUE(run.printed(std::string("[NX] ") + c.told)) << run.output;
    }
    EXPECT_FALSE(run.printed("Morvex replaced 3")) << run.output;
    // A selection refused or cancelled ends before the file dialog.
    EXPECT_EQ(run.printed("[file dialog]"), c.file_dialog_shown) << run.output;
    expect_unchanged(run);
    EXPECT_EQ(new_parts().size(), c.part_made ? 1u : 0u) << run.output;
  }
}

// The work part a turned plate inside the displayed mould: the plate's own
// pins are replaced where they stand in the plate, whatever the plate's
// place in the mould.
TEST_F(ReplaceButton, InATurnedSubAssemblyThePinsStayWhereTheyStandInIt) {
  scratch.write("mould/mould.prt", R"({"expressions": [], "attributes": [], "components": [
    {"part": "top.prt", "instance_name": "PLATE", "origin": [100, 0, 0],
     "orientation": [-1, 0, 0, 0, -1, 0, 0, 0, 1]}]})");
  const HostRun run = scratch.run({"--display", "mould/mould.prt", "--work", "mould/top.prt",
                                   "--param", "MORVEX_REPLACE", "--save-work"},
                                  "PIN_C\n" + download + "\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.printed("Morvex replaced 3 instances")) << run.output;
  const nlohmann::json before = nlohmann::json::parse(top_before)["components"];
  const nlohmann::json after = components();
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(after[i]["part"].get<std::string>().rfind("Zu_EJP-8-200_", 0), 0u) << i;
    EXPECT_EQ(after[i]["origin"], before[i]["origin"]) << i;
  }
}

}  // namespace
}  // namespace morvex::integration
