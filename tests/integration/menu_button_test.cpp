// Whole invocations from each menu button: morvex-host hands the button's
// name to ufusr as NX does (--param), and the designer's answers come from
// a script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

using ::testing::ElementsAre;

// Runs the import under each button name and checks what the button changes: which placement
// dialog appears, how many files are taken, and whether a count is shown at the end. The runs of
// one test share a scratch folder, and --save-work writes the assembly back, so a later run finds
// what an earlier one placed. Tests that need a fresh start therefore rewrite top.prt before each
// run. Answers are consumed in dialog order, as one string for all files of a run.
const char kTopPart[] = R"({"expressions": [], "attributes": [], "components": []})";
const char kPinPart[] = R"({"expressions": [{"name": "D", "formula": "4"}],
  "attributes": [], "components": []})";

// The order code becomes part of the new file's name, EJP-6-150 giving Zu_EJP-6-150_ and more,
// which lets tests with several files tell their parts apart.
std::string download_file(const std::string& version, const std::string& order_code) {
  std::string text = "Version_Start\n" + version + "\nhttps://vendor.example/morvex\nVersion_End\n";
  text += "QuorinVozi_Start\nEJP\n" + order_code + "\nPIN\nD=6\n";
  text += "reserved 1\nreserved 2\n1\nEjector pin\nhttp://vendor.example/p.png\nPin 6x150\n";
  text += "Vozi\n1.2210\n3 days\nQuorinVozi_End\n";
  return text;
}

// The journal's entries of one call, in order.
std::vector<nlohmann::json> entries_of(const HostRun& run, const std::string& call) {
  std::vector<nlohmann::json> entries;
  for (const nlohmann::json& entry : run.journal) {
    if (entry.value("call", "") == call) entries.push_back(entry);
  }
  return entries;
}

// The prefix leaves out top.prt and accepts any order code. The order is that of the names, not
// the order in which the parts were made.
std::vector<std::string> made_parts(const Scratch& scratch) {
  std::vector<std::string> made;
  for (const std::string& name : scratch.files_in("mould")) {
    if (name.rfind("Zu_", 0) == 0) made.push_back(name);
  }
  return made;
}

class MenuButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", kTopPart);
    scratch.write("catalogue/PIN.prt", kPinPart);
  }
  // Takes a file name, unlike a fixed item.dat, so that several download files can lie side by
  // side for one run.
  std::string put_download(const std::string& name, const std::string& text) {
    return windows_path(scratch.write("catalogue/" + name, text));
  }
  HostRun run(const std::string& answers, std::vector<std::string> extra) {
    // --save-work is always given, so the tests can read the placed components from top.prt after
    // each run.
    std::vector<std::string> arguments = {"--work", "mould/top.prt", "--save-work"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  Scratch scratch;
};

TEST_F(MenuButtons, TheOrientedButtonPlacesEachInstanceAtAPickedCoordinateSystem) {
  // Each answer line holds an origin, an X axis and a Y axis. The second is refused because 1 1 0
  // and 0 1 0 are not perpendicular (their product is 1). The third passes: 0.36+0.64=1 for each
  // axis, and -0.48+0.48=0 between them.
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  // Axes NX refuses are asked again within the same showing.
  const HostRun run = this->run(path +
                                    "\n10 20 30  0 1 0  -1 0 0\n"
                                    "1 2 3  1 1 0  0 1 0\n"
                                    "0 0 5  0.6 0.8 0  -0.8 0.6 0\n"
                                    "back\n",
                                {"--param", "MORVEX_IMPORT_ORIENTED"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.count("UF_UI_point_construct"), 0);
  EXPECT_EQ(run.count("uc1601"), 0) << run.output;
  const std::vector<nlohmann::json> picks = entries_of(run, "UF_UI_specify_csys");
  // Four answer lines but three showings: the refused axes are asked again inside the second,
  // which is journaled once.
  ASSERT_EQ(picks.size(), 3u) << run.output;
  for (const nlohmann::json& pick : picks) {
    EXPECT_EQ(pick["args"]["title"], "Select Positioning CSYS!");
  }
  EXPECT_EQ(picks[0]["result"], 3);
  EXPECT_EQ(picks[1]["result"], 3);
  EXPECT_EQ(picks[2]["result"], 1) << "Back";
  // The second showing starts from the first one's answer.
  EXPECT_EQ(picks[1]["args"]["origin"], nlohmann::json({10.0, 20.0, 30.0}));

  // The add receives the picked origin and the X and Y axes.
  const std::vector<nlohmann::json> adds = entries_of(run, "UF_ASSEM_add_part_to_assembly");
  ASSERT_EQ(adds.size(), 2u);
  // The matrix passed to the add has six numbers, the X axis followed by the Y axis.
  EXPECT_EQ(adds[0]["args"]["csys_matrix"], nlohmann::json({0.0, 1.0, 0.0, -1.0, 0.0, 0.0}));
  EXPECT_EQ(adds[1]["args"]["csys_matrix"], nlohmann::json({0.6, 0.8, 0.0, -0.8, 0.6, 0.0}));
  // The model is updated and the display refreshed once for each instance placed.
  EXPECT_EQ(run.count("UF_MODL_update"), 2);
  EXPECT_EQ(run.count("UF_DISP_refresh"), 2);

  const nlohmann::json top = scratch.read_json("mould/top.prt");
  ASSERT_EQ(top["components"].size(), 2u);
  EXPECT_EQ(top["components"][0]["origin"], nlohmann::json({10.0, 20.0, 30.0}));
  // The assembly stores nine numbers: the third axis is the cross product of the first two, here
  // (0,1,0) x (-1,0,0) = (0,0,1).
  EXPECT_EQ(top["components"][0]["orientation"],
            nlohmann::json({0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(top["components"][1]["origin"], nlohmann::json({0.0, 0.0, 5.0}));
  EXPECT_TRUE(run.printed(", X axis 0 1 0, Y axis -1 0 0\n")) << run.output;
  EXPECT_THAT(made_parts(scratch), ::testing::SizeIs(1));
}

// The item again, from the oriented button, in a later session: the part
// already made is placed at the picked coordinate systems, as its button
// asks, and nothing is cloned.
TEST_F(MenuButtons, AnItemPlacedAgainFromTheOrientedButtonIsPlacedAtPickedCoordinateSystems) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  // The first run uses the point dialog and leaves one instance in the saved assembly; without it
  // the second run would have nothing to find and would not ask its question.
  ASSERT_EQ(this->run(path + "\n1 2 3\ndone\n", {}).exit_code, 0);
  ASSERT_THAT(made_parts(scratch), ::testing::SizeIs(1));

  const HostRun run =
      this->run(path + "\nyes\n7 8 9  0 0 1  1 0 0\ndone\n", {"--param", "MORVEX_IMPORT_ORIENTED"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.count("UF_CLONE_initialise"), 0) << run.output;
  EXPECT_EQ(run.count("UF_UI_point_construct"), 0);
  // One showing for the instance placed and one that "done" ends.
  EXPECT_EQ(entries_of(run, "UF_UI_specify_csys").size(), 2u) << run.output;
  EXPECT_EQ(run.count("UF_UNDO_set_mark"), 1);
  const std::vector<nlohmann::json> adds = entries_of(run, "UF_ASSEM_add_part_to_assembly");
  ASSERT_EQ(adds.size(), 1u) << run.output;
  // Only the end is compared, as the add is given the part's path and made_parts returns bare
  // names.
  EXPECT_THAT(adds[0]["args"]["part_name"].get<std::string>(),
              ::testing::EndsWith(made_parts(scratch).front()));
  EXPECT_EQ(adds[0]["args"]["csys_matrix"], nlohmann::json({0.0, 0.0, 1.0, 1.0, 0.0, 0.0}));
  EXPECT_THAT(made_parts(scratch), ::testing::SizeIs(1));
  // One instance from each of the two runs, both of the same part.
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 2u);
}

TEST_F(MenuButtons, AnOrientationDialogThatCannotBeShownEndsThePlacementWithItsMessage) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  // The same end is reached in two ways: "#2" makes the second call fail, so the "fail" line is
  // not needed, and without the option that line is the answer to the second showing. Both must
  // record result 8.
  for (const std::vector<std::string>& fault :
       {std::vector<std::string>{"--fail", "UF_UI_specify_csys#2"}, std::vector<std::string>{}}) {
    std::vector<std::string> arguments = {"--param", "MORVEX_IMPORT_ORIENTED"};
    arguments.insert(arguments.end(), fault.begin(), fault.end());
    // Empties the assembly for the second pass; otherwise the item would be found there and its
    // question would swallow the next answer.
    scratch.write("mould/top.prt", kTopPart);
    // Without the fault, the designer's own "fail" answer.
    const HostRun run = this->run(path + "\n1 2 3  1 0 0  0 1 0\nfail\n", arguments);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(run.printed("[NX] The orientation dialog could not be shown.\n")) << run.output;
    EXPECT_EQ(run.count("UF_UI_specify_csys"), 2);
    EXPECT_EQ(entries_of(run, "UF_UI_specify_csys")[1]["result"], 8);
    EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u)
        << "the instance placed before stays";
  }
}

TEST_F(MenuButtons, TheSeveralButtonImportsEachFileInTurnAndCountsThem) {
  const std::string first = put_download("first.dat", download_file("2.00.0000", "EJP-6-150"));
  const std::string newer = put_download("newer.dat", download_file("2.00.0001", "EJP-8-200"));
  const std::string eight = put_download("eight.dat", "QuorinVozi_Start\nEJP\nX\nPIN\n1\n2\n");
  const std::string last = put_download("last.dat", download_file("2.00.0000", "EJP-4-100"));
  // The update chosen for the newer file, placement cancelled for the last:
  // neither stops what follows.
  const HostRun run =
      this->run(first + " | " + newer + "|" + eight + "|" + last + "\n1 2 3\ndone\nupdate\ndone\n",
                {"--param", "MORVEX_IMPORT_SEVERAL"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.printed("[file dialog] Please Select Download dat files\n")) << run.output;
  EXPECT_EQ(run.count("UF_PART_save"), 2) << run.output;
  // Two showings for the first file, a point and "done", and one for the last; the other two files
  // never get that far.
  EXPECT_EQ(run.count("UF_UI_point_construct"), 3);
  EXPECT_TRUE(run.printed("https://vendor.example/morvex")) << "the update address was opened";
  const std::vector<nlohmann::json> messages = entries_of(run, "uc1601");
  ASSERT_EQ(messages.size(), 1u) << run.output;
  // A file counts once its part is made, even with no instance placed: the first and the last
  // count, the updated and the incomplete one do not.
  EXPECT_EQ(messages[0]["args"]["message"], "Morvex imported 2 of 4 download files.");
  // In the dialog's order: the first file's part got the one instance.
  const std::vector<std::string> made = made_parts(scratch);
  ASSERT_EQ(made.size(), 2u) << run.output;
  // Sorted by name, the last file's part comes first, since 4 precedes 6; made[1] is therefore the
  // first file's part.
  EXPECT_EQ(made[0].rfind("Zu_EJP-4-100_", 0), 0u);
  EXPECT_EQ(made[1].rfind("Zu_EJP-6-150_", 0), 0u);
  const nlohmann::json top = scratch.read_json("mould/top.prt");
  ASSERT_EQ(top["components"].size(), 1u);
  EXPECT_EQ(top["components"][0]["part"], made[1]);
  EXPECT_EQ(run.count("UF_terminate"), 1) << "one session for every file";
}

// The same file picked twice: the second import finds the part the first
// made, and the answer decides what it adds and whether it counts.
TEST_F(MenuButtons, AFilePickedTwiceWithTheSeveralButtonAsksAndCountsAsAnswered) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  // Expected totals for both imports together. "yes" places the existing part again: one save, two
  // components. "no" makes a second part: two saves, two components. "cancel" adds nothing: one
  // save, one component, and that file is not counted.
  struct Case {
    std::string answer;
    int saves;
    std::size_t components;
    std::string count;
  };
  for (const Case& c :
       {Case{"yes", 1, 2, "2 of 2"}, Case{"no", 2, 2, "2 of 2"}, Case{"cancel", 1, 1, "1 of 2"}}) {
    SCOPED_TRACE(c.answer);
    scratch.write("mould/top.prt", kTopPart);
    // Removes the parts of the previous answer along with the reset assembly, so that every case
    // starts from the same folder.
    for (const std::string& name : made_parts(scratch)) {
      std::filesystem::remove(scratch.root() / "mould" / name);
    }
    // After "cancel" no placing follows, so no point is supplied for it.
    const std::string picks = c.answer == "cancel" ? "" : "4 5 6\n";
    const HostRun run =
        this->run(path + "|" + path + "\n1 2 3\ndone\n" + c.answer + "\n" + picks + "done\n",
                  {"--param", "MORVEX_IMPORT_SEVERAL"});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(run.printed("This item is already in the assembly as ")) << run.output;
    EXPECT_EQ(run.count("UF_PART_save"), c.saves) << run.output;
    EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), c.components);
    const std::vector<nlohmann::json> messages = entries_of(run, "uc1601");
    ASSERT_EQ(messages.size(), 1u) << run.output;
    EXPECT_EQ(messages[0]["args"]["message"], "Morvex imported " + c.count + " download files.");
  }
}

TEST_F(MenuButtons, OneFileChosenWithTheSeveralButtonIsOneImportWithoutACount) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  const HostRun run = this->run(path + "\n1 2 3\ndone\n", {"--param", "MORVEX_IMPORT_SEVERAL"});
  EXPECT_EQ(run.count("UF_PART_save"), 1) << run.output;
  // The count goes with several files; a single one ends without a message, as from the ordinary
  // button.
  EXPECT_EQ(run.count("uc1601"), 0) << run.output;
}

// The existing button, no parameter and any other text: the import as it
// has always been, call for call.
TEST_F(MenuButtons, EveryOtherParameterRunsTheImportAsAlways) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  const std::string answers = path + "\n1 2 3\n4 5 6\ndone\n";
  scratch.write("mould/top.prt", kTopPart);
  // The sequence of calls without --param is the yardstick for the runs below.
  const std::vector<std::string> always = this->run(answers, {}).calls();
  // Makes sure the yardstick reaches the placing, since two runs that both stopped early would
  // also be equal.
  ASSERT_THAT(always, ::testing::Contains("UF_UI_point_construct"));
  // The near misses show that a button's name is matched by case and that a leading blank is not
  // skipped.
  for (const char* param :
       {"", "MORVEX_IMPORT", "morvex_import_several", " MORVEX_IMPORT_ORIENTED", "anything else"}) {
    // Without this reset the item would already be in the assembly, and the question about it
    // would change the sequence of calls.
    scratch.write("mould/top.prt", kTopPart);
    const HostRun run = this->run(answers, {"--param", param});
    EXPECT_EQ(run.calls(), always) << "'" << param << "'";
    EXPECT_TRUE(run.printed("[file dialog] Please Select Download dat file\n")) << run.output;
  }
  EXPECT_THAT(scratch.read_json("mould/top.prt")["components"], ::testing::SizeIs(2));
}

// NX may hand the name padded to the length it hands, with blanks or NULs:
// the button still runs its own import.
TEST_F(MenuButtons, APaddedNameRunsItsButton) {
  const std::string path = put_download("item.dat", download_file("2.00.0000", "EJP-6-150"));
  // The name has 22 characters. With three blanks it fills 25 exactly and gets no NULs; alone in
  // 132 it is followed by 110 NULs; with two blanks in 40 it has 16 NULs after them.
  const struct {
    const char* param;
    const char* length;  // padded with NULs to it
  } padded[] = {{"MORVEX_IMPORT_ORIENTED   ", "25"},
                {"MORVEX_IMPORT_ORIENTED", "132"},
                {"MORVEX_IMPORT_ORIENTED  ", "40"}};
  for (const auto& p : padded) {
    SCOPED_TRACE(std::string("'") + p.param + "' " + p.length);
    scratch.write("mould/top.prt", kTopPart);
    const HostRun run = this->run(path + "\n1 2 3  0 1 0  -1 0 0\nback\n",
                                  {"--param", p.param, "--param-length", p.length});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // Two showings of the coordinate system dialog, one answered and one ended by "back", show
    // that the padded name was recognised.
    EXPECT_EQ(run.count("UF_UI_specify_csys"), 2) << run.output;
    EXPECT_EQ(run.count("UF_UI_point_construct"), 0);
    EXPECT_THAT(scratch.read_json("mould/top.prt")["components"], ::testing::SizeIs(1));
  }
}

}  // namespace
}  // namespace morvex::integration
