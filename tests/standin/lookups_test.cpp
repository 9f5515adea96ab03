// What the session finds by name and by tag stays right while parts come,
// go and change their names: closing a tree, renaming, components and root
// occurrences of parts loaded and closed again, names given twice in a file.
#include <set>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Builds the text of a part file: a.prt and b.prt give two entries in components, an empty list
// gives an empty array. Names go in unescaped, so they must hold no quotes or backslashes.
std::string assembly_of(const std::vector<std::string>& parts) {
  std::string components;
  for (const std::string& part : parts) {
    components += (components.empty() ? "" : ", ") + std::string(R"({"part": ")") + part + "\"}";
  }
  return R"({"components": [)" + components + "]}";
}

class Lookups : public StandinTest {
 protected:
  // The loaded parts, by file name below the test's folder.
  std::set<std::string> loaded() const {
    std::set<std::string> names;
    for (const LoadedPart& part : loaded_parts()) {
      // Forward slashes on any system, so that the tests spell the expected names one way.
      names.insert(fs::path(part.file).lexically_relative(root).generic_string());
    }
    return names;
  }
  tag_t tag_of(const std::string& relative) const {
    // Gives NULL_TAG when no loaded part has that name; letter case does not count.
    return UF_PART_ask_part_tag(windows(relative).c_str());
  }
};

TEST_F(Lookups, ClosingATreeKeepsOnlyWhatIsDisplayedOrNamedByAnotherLoadedPart) {
  // top names the bush before the guide that names it too, so the bush is
  // looked at while the guide still holds it; the plate is shared with
  // another assembly.
  write("asm/top.prt", assembly_of({"bush.prt", "guide.prt", "plate.prt"}));
  write("asm/guide.prt", assembly_of({"bush.prt"}));
  write("asm/other.prt", assembly_of({"plate.prt"}));
  for (const char* leaf : {"asm/bush.prt", "asm/plate.prt"}) write(leaf, "{}");

  ASSERT_NE(open("asm/other.prt"), NULL_TAG);
  const tag_t top = open("asm/top.prt");
  // Closes the whole tree. bush is still held by guide when first met and goes only once guide is
  // gone; plate stays because other.prt names it.
  ASSERT_EQ(UF_PART_close(top, 1, 1), 0);
  EXPECT_EQ(loaded(), (std::set<std::string>{"asm/other.prt", "asm/plate.prt"}));
  // Now nothing else names the plate, so it goes with the assembly.
  ASSERT_EQ(UF_PART_close(tag_of("asm/other.prt"), 1, 1), 0);
  EXPECT_TRUE(loaded().empty());

  // The displayed part stays, and so does what it names.
  const tag_t again = open("asm/top.prt");
  ASSERT_EQ(UF_PART_set_display_part(tag_of("asm/guide.prt")), 0);
  ASSERT_EQ(UF_PART_close(again, 1, 1), 0);
  // guide is displayed and holds bush. plate goes this time, since other.prt is no longer loaded.
  EXPECT_EQ(loaded(), (std::set<std::string>{"asm/guide.prt", "asm/bush.prt"}));
  EXPECT_EQ(tag_of("asm/top.prt"), NULL_TAG);
}

TEST_F(Lookups, ARenamedPartIsFoundUnderItsNewNameOnly) {
  write("asm/top.prt", assembly_of({"plate.prt"}));
  write("asm/plate.prt", "{}");
  const tag_t top = open("asm/top.prt");
  const tag_t plate = tag_of("asm/plate.prt");
  ASSERT_EQ(UF_PART_rename(top, windows("asm/new.prt").c_str()), 0);
  EXPECT_EQ(tag_of("asm/NEW.prt"), top);
  EXPECT_EQ(tag_of("asm/top.prt"), NULL_TAG);
  // New.prt clashes with top's new.prt, since letter case is ignored.
  EXPECT_NE(UF_PART_rename(plate, windows("asm/New.prt").c_str()), 0) << "the name is taken";
  ASSERT_EQ(UF_PART_rename(plate, windows("asm/top.prt").c_str()), 0) << "the old name is free";
  EXPECT_EQ(tag_of("asm/top.prt"), plate);
  // A part does not clash with itself.
  ASSERT_EQ(UF_PART_rename(top, windows("asm/new.prt").c_str()), 0) << "its own name again";
  EXPECT_EQ(tag_of("asm/new.prt"), top);

  // Opening the renamed part's old file loads that file anew.
  ASSERT_EQ(UF_PART_rename(plate, windows("asm/plate2.prt").c_str()), 0);
  // Renaming touched only the session: asm/plate.prt is still on disk, and as no loaded part has
  // that name now, opening it makes another part with its own tag.
  const tag_t reopened = open("asm/plate.prt");
  EXPECT_NE(reopened, NULL_TAG);
  EXPECT_NE(reopened, plate);
}

TEST_F(Lookups, ComponentsAndRootOccurrencesAreFoundUntilTheirPartIsClosed) {
  write("asm/top.prt", assembly_of({"plate.prt"}));
  write("asm/plate.prt", "{}");
  write("asm/pin.prt", "{}");
  const tag_t top = open("asm/top.prt");
  // This root is a tag and hides the fixture's folder of the same name for the rest of the test.
  const tag_t root = UF_ASSEM_ask_root_part_occ(top);
  ASSERT_NE(root, NULL_TAG);
  EXPECT_EQ(UF_ASSEM_ask_root_part_occ(top), root) << "given once";
  // pin.prt is not loaded yet, so this passes NULL_TAG and gets NULL_TAG back.
  EXPECT_EQ(UF_ASSEM_ask_root_part_occ(tag_of("asm/pin.prt")), NULL_TAG);

  double origin[3] = {1, 2, 3};
  double csys[6] = {1, 0, 0, 0, 1, 0};
  std::vector<tag_t> instances;
  for (const char* name : {"PIN_A", "PIN_B"}) {
    tag_t instance = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, windows("asm/pin.prt").c_str(), nullptr, name,
                                            origin, csys, -1, &instance, &status),
              0);
    release(status);
    instances.push_back(instance);
  }
  char name[MAX_FSPEC_BUFSIZE], refset[MAX_ENTITY_NAME_BUFSIZE],
      instance_name[MAX_ENTITY_NAME_BUFSIZE];
  double got_origin[3], got_csys[9], transform[4][4];
  // Answers the return code and leaves the texts in the shared buffers above, so they must be read
  // before the next call.
  const auto data_of = [&](tag_t occurrence) {
    return UF_ASSEM_ask_component_data(occurrence, name, refset, instance_name, got_origin,
                                       got_csys, transform);
  };
  ASSERT_EQ(data_of(instances[0]), 0);
  EXPECT_EQ(std::string(instance_name), "PIN_A");
  ASSERT_EQ(data_of(instances[1]), 0);
  EXPECT_EQ(std::string(instance_name), "PIN_B");
  // A root occurrence can be asked like an instance, and it names the assembly itself.
  ASSERT_EQ(data_of(root), 0);
  EXPECT_EQ(std::string(name), windows("asm/top.prt"));

  ASSERT_EQ(UF_PART_close(top, 0, 1), 0);
  EXPECT_NE(data_of(instances[0]), 0);
  EXPECT_NE(data_of(root), 0);
  const tag_t reopened = open("asm/top.prt");
  // The old tag is not handed out again, so one kept from before cannot reach the reopened part.
  EXPECT_NE(UF_ASSEM_ask_root_part_occ(reopened), root);
  EXPECT_NE(data_of(root), 0) << "the old occurrence stays gone";
}

TEST_F(Lookups, APartFileThatNamesAnExpressionOrAnAttributeTwiceIsUnreadable) {
  struct Case {
    const char* text;
    bool readable;
  };
  // Names clash only in the same letter case: D and d are two expressions. For attributes the
  // title alone counts, so A as text and A as integer clash.
  const Case cases[] = {
      {R"({"expressions": [{"name": "D", "formula": "1"}, {"name": "D", "formula": "2"}]})", false},
      {R"({"expressions": [{"name": "D", "formula": "1"}, {"name": "d", "formula": "2"}]})", true},
      {R"({"attributes": [{"title": "A", "type": "text", "value": "x"},
                          {"title": "B", "type": "integer", "value": 1},
                          {"title": "A", "type": "integer", "value": 2}]})",
       false},
  };
  int file = 0;
  for (const Case& c : cases) {
    // Each case gets its own file, part1.prt, part2.prt and so on, so that none meets a part
    // loaded by an earlier one.
    const std::string relative = "asm/part" + std::to_string(++file) + ".prt";
    write(relative, c.text);
    EXPECT_EQ(open(relative) != NULL_TAG, c.readable) << c.text;
  }
}

}  // namespace
}  // namespace morvex::standin::testing
