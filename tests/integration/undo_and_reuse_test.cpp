// Whole invocations over a working day: one Edit > Undo takes back one
// import's instances, and an item already in the assembly is placed again
// instead of made twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

// The designer's earlier work: one component already in the assembly.
const char kTopPart[] = R"({"expressions": [], "attributes": [],
  "components": [{"part": "base.prt", "instance_name": "BASE", "origin": [0, 0, 0]}]})";
const char kBasePart[] = R"({"expressions": [], "attributes": [], "components": []})";
const char kPinPart[] = R"({
  "expressions": [{"name": "D", "formula": "4"}, {"name": "L", "formula": "100"}],
  "attributes": [], "components": []})";

std::string download_file(const std::string& diameter) {
  // A parameter list of more than one chunk, so that every chunk is compared.
  return "Version_Start\n2.00.0000\nhttps://vendor.example/morvex\nVersion_End\n"
         "QuorinVozi_Start\nEJP\nEJP-6-150\nPIN\nD=" +
         diameter +
         "\nL=150\nreserved 1\nreserved 2\n1\nEjector pin with a long description\n"
         "http://vendor.example/pictures/ejector-pin.png\nPin 6x150\nVozi\n1.2210\n3 days\n"
         "QuorinVozi_End\n";
}

class UndoAndReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", kTopPart);
    scratch.write("mould/base.prt", kBasePart);
    scratch.write("catalogue/PIN.prt", kPinPart);
    download = windows_path(scratch.write("catalogue/item.dat", download_file("6")));
  }
  HostRun run(const std::string& answers, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--work", "mould/top.prt"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  std::vector<std::string> made_parts() const {
    std::vector<std::string> made;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name.rfind("Zu_EJP-6-150_", 0) == 0) made.push_back(name);
    }
    return made;
  }
  // A first session that made the part and placed one instance, saved.
  std::string first_import() {
    const HostRun first = run(download + "\n1 1 1\ndone\n", {"--save-work"});
    const std::vector<std::string> made = made_parts();
    EXPECT_EQ(made.size(), 1u) << first.output;
    return made.empty() ? std::string() : made[0];
  }
  nlohmann::json components() const { return scratch.read_json("mould/top.prt")["components"]; }

  Scratch scratch;
  std::string download;
};

TEST_F(UndoAndReuse, OneUndoTakesBackEveryInstanceOfTheImportAndNothingEarlier) {
  const HostRun run =
      this->run(download + "\n1 0 0\npick 2 0 0\n3 0 0\ndone\n", {"--undo", "--save-work"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // One visible mark, named after the item, once the first pick is accepted
  // and before the first instance is added.
  const std::vector<std::string> calls = run.calls();
  std::vector<nlohmann::json> marks;
  for (const nlohmann::json& entry : run.journal) {
    if (entry["call"] == "UF_UNDO_set_mark") marks.push_back(entry);
  }
  ASSERT_EQ(marks.size(), 1u) << run.output;
  EXPECT_EQ(marks[0]["args"]["visibility"], 0);
  EXPECT_EQ(marks[0]["args"]["mark_name"], "Morvex EJP-6-150");
  EXPECT_EQ(marks[0]["result"], 0);
  const auto mark = std::find(calls.begin(), calls.end(), "UF_UNDO_set_mark");
  EXPECT_EQ(*(mark - 1), "UF_UI_point_construct");
  EXPECT_EQ(*(mark + 1), "UF_ASSEM_add_part_to_assembly");
  EXPECT_EQ(run.count("UF_ASSEM_add_part_to_assembly"), 3);

  EXPECT_TRUE(run.printed("undone to the mark \"Morvex EJP-6-150\"")) << run.output;
  EXPECT_TRUE(run.printed("work part components: 1\n  BASE  base.prt")) << run.output;
  EXPECT_FALSE(run.printed("Zu_EJP-6-150_")) << run.output;  // nor loaded
  ASSERT_EQ(components().size(), 1u);
  EXPECT_EQ(components()[0]["instance_name"], "BASE");
  // The saved part stays on the disk, as after Edit > Undo in NX.
  EXPECT_EQ(made_parts().size(), 1u);
}

TEST_F(UndoAndReuse, AnImportThatPlacesNothingSetsNoMark) {
  for (const std::string placement : {"done\n", "back\n", "fail\n"}) {
    const HostRun run = this->run(download + "\n" + placement, {"--undo"});
    EXPECT_EQ(run.count("UF_UNDO_set_mark"), 0) << placement;
    EXPECT_TRUE(run.printed("nothing undone: no visible undo mark")) << run.output;
    EXPECT_TRUE(run.printed("work part components: 1\n")) << run.output;
  }
}

TEST_F(UndoAndReuse, AFailingMarkLeavesThePlacementAsItWas) {
  const HostRun run = this->run(download + "\n1 0 0\n2 0 0\ndone\n",
                                {"--fail", "UF_UNDO_set_mark", "--undo", "--save-work"});
  EXPECT_EQ(run.count("UF_UNDO_set_mark"), 1);
  EXPECT_EQ(run.count("uc1601"), 0) << run.output;
  EXPECT_TRUE(run.printed("nothing undone")) << run.output;
  EXPECT_EQ(components().size(), 3u) << run.output;
}

// A second session opens the saved assembly, which loads the part made by
// the first; the same item again asks, and each answer does what it says.
TEST_F(UndoAndReuse, ASecondSessionFindsThePartAndTheAnswerDecides) {
  const std::string made = first_import();
  ASSERT_FALSE(made.empty());
  const std::string instance = made.substr(0, made.size() - 4);
  const std::string question =
      "[Morvex] This item is already in the assembly as " + made +
      ". Place more of it? Yes places more of that part, No makes a new part of the item, Cancel "
      "ends the import. [Yes] [No] [Cancel]";
  struct Case {
    std::string answer;
    int clones;
    std::size_t parts;
    std::size_t components;  // after two picks
  };
  for (const Case& c : {Case{"yes", 0, 1, 4}, Case{"y", 0, 1, 4}, Case{"no", 1, 2, 4},
                        Case{"cancel", 0, 1, 2}, Case{"esc", 0, 1, 2}}) {
    SCOPED_TRACE(c.answer);
    const HostRun run = this->run(download + "\n" + c.answer + "\n5 0 0\n6 0 0\ndone\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(run.printed(question)) << run.output;
    EXPECT_EQ(run.count("UF_CLONE_initialise"), c.clones) << run.output;
    EXPECT_EQ(made_parts().size(), c.parts);
    EXPECT_TRUE(run.printed("work part components: " + std::to_string(c.components) + "\n"))
        << run.output;
    if (c.answer == "yes") {
      // The part itself, under its own instance name, and no file touched.
      for (const nlohmann::json& entry : run.journal) {
        if (entry["call"] != "UF_ASSEM_add_part_to_assembly") continue;
        EXPECT_EQ(entry["args"]["instance_name"], instance);
        EXPECT_THAT(entry["args"]["part_name"].get<std::string>(), ::testing::EndsWith(made));
      }
      EXPECT_EQ(run.count("UF_PART_save"), 0);
      EXPECT_EQ(run.count("UF_UNDO_set_mark"), 1);
    }
    if (c.clones == 1) {
      for (const std::string& name : made_parts()) {
        if (name != made) std::filesystem::remove(scratch.root() / "mould" / name);
      }
    }
  }
}

TEST_F(UndoAndReuse, PlacingMoreOfAnItemIsUndoneAloneAndTheItemStays) {
  const std::string made = first_import();
  const HostRun run = this->run(download + "\nyes\n5 0 0\n6 0 0\ndone\n", {"--undo"});
  EXPECT_TRUE(run.printed("undone to the mark \"Morvex EJP-6-150\"")) << run.output;
  EXPECT_TRUE(run.printed("work part components: 2\n")) << run.output;
  EXPECT_TRUE(run.printed(made)) << run.output;  // still loaded, as before the mark
}

TEST_F(UndoAndReuse, OnlyTheSameOrderCodeAndParametersAreTheSameItem) {
  first_import();
  // Another diameter: another item, made as a part of its own without a word.
  scratch.write("catalogue/item.dat", download_file("8"));
  const HostRun run = this->run(download + "\n5 0 0\ndone\n", {"--save-work"});
  EXPECT_FALSE(run.printed("already in the assembly")) << run.output;
  EXPECT_EQ(run.count("UF_CLONE_initialise"), 1);
  EXPECT_EQ(made_parts().size(), 2u);
  // Every host text read back was released.
  EXPECT_GT(run.count("UF_ATTR_read_value"), 0);
  EXPECT_TRUE(run.printed("host allocations not freed: 0")) << run.output;
}

}  // namespace
}  // namespace morvex::integration
