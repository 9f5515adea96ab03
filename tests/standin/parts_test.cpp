// Parts on real files: open, names, rename, save, close; attributes;
// components.
#include <cstdlib>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Drives the part, assembly and attribute calls against real JSON files and compares what the
// calls answer with what lies on disk. Each test starts from an assembly and its one component
// written by SetUp, opens it, changes it through the calls, saves, and reads the file back with
// json_of or text_of. Saving takes no part argument: it acts on the work part, which an open or
// UF_PART_set_display_part sets and a close takes away, so the order of these calls matters. Tests
// that loop over code pages start a new session for each case.
const char kTop[] = R"({
  "expressions": [{"name": "W", "formula": "400", "value": 400.0}],
  "attributes": [{"title": "DB_PART_NAME", "type": "text", "value": "TOP"}],
  "components": [{"part": "base_plate.prt", "instance_name": "BASE_PLATE", "origin": [0, 0, -40]}],
  "author": "a designer"
})";

class Parts : public StandinTest {
 protected:
  void SetUp() override {
    // The tests open parts without calling UF_initialize first, except after a reset, so the open
    // session comes from the base set-up.
    StandinTest::SetUp();
    write("asm/top.prt", kTop);
    // The component in kTop names its file without a folder, and this file lies beside top.prt,
    // which is where the load looks for it.
    write("asm/base_plate.prt", part_with_expressions(R"({"name": "T", "formula": "40"})"));
  }
  std::string part_name(tag_t part) {
    // The result of the call is not checked. The zeroed buffer makes a call that writes nothing
    // show up as an empty name in the comparison.
    char name[MAX_FSPEC_BUFSIZE] = {};
    UF_PART_ask_part_name(part, name);
    return name;
  }
};

TEST_F(Parts, OpeningLoadsTheAssemblyWithItsComponentsAndMakesItTheWorkPart) {
  const tag_t top = open("asm/top.prt");
  ASSERT_NE(top, NULL_TAG);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), top);
  // The two are top.prt and base_plate.prt, which was loaded only because the assembly names it.
  EXPECT_EQ(loaded_parts().size(), 2u);
  EXPECT_EQ(part_name(top), windows("asm/top.prt"));
  EXPECT_EQ(open("asm/top.prt"), top) << "a loaded part is answered, not loaded again";

  // Names compare as on Windows.
  std::string doubled = windows("asm") + "\\\\TOP.PRT";
  // The literal holds two backslashes before the name, so this checks two things at once: a
  // doubled separator counts as one, and TOP.PRT equals top.prt.
  EXPECT_EQ(UF_PART_ask_part_tag(doubled.c_str()), top);
  EXPECT_EQ(UF_PART_ask_part_tag(windows("asm/other.prt").c_str()), NULL_TAG);
  EXPECT_EQ(UF_PART_ask_part_tag(nullptr), NULL_TAG);

  // The root occurrence stands for the assembly; a single part has none.
  const tag_t root = UF_ASSEM_ask_root_part_occ(top);
  ASSERT_NE(root, NULL_TAG);
  char name[MAX_FSPEC_BUFSIZE] = {}, refset[MAX_ENTITY_NAME_BUFSIZE],
       instance[UF_CFI_MAX_FILE_NAME_BUFSIZE];
  double origin[3], csys[9], transform[4][4];
  EXPECT_EQ(UF_ASSEM_ask_component_data(root, name, refset, instance, origin, csys, transform), 0);
  EXPECT_EQ(std::string(name), windows("asm/top.prt"));
  // The plate was loaded along with the assembly and has no components of its own, so it is the
  // single part here.
  EXPECT_EQ(UF_ASSEM_ask_root_part_occ(UF_PART_ask_part_tag(windows("asm/base_plate.prt").c_str())),
            NULL_TAG);
}

#ifndef _WIN32
// On Windows the code page is the thread's own.
TEST_F(Parts, NamesTravelInTheCodePageAndComeBackUnchanged) {
  struct Case {
    const char* code_page;
    std::string host_name;    // as the plug-in passes it
    std::string native_name;  // UTF-8 on disk
  };
  // In 1252 the byte e9 is U+00E9, which UTF-8 writes as c3 a9; in 1251 the byte c4 is U+0414,
  // written d0 94. 65001 is UTF-8 itself, so both names are the same bytes.
  const Case cases[] = {
      {"1252", "caf\xe9.prt", "caf\xc3\xa9.prt"},
      {"1252", "x\x81.prt", "x\xc2\x81.prt"},  // a byte 1252 leaves undefined
      {"1251", "\xc4\xe5\xf2\xe0\xeb\xfc.prt",
       "\xd0\x94\xd0\xb5\xd1\x82\xd0\xb0\xd0\xbb\xd1\x8c.prt"},
      {"65001", "caf\xc3\xa9.prt", "caf\xc3\xa9.prt"},
  };
  for (const Case& c : cases) {
    // The page is set before the reset and UF_initialize, so that the new session runs under it
    // from its first call.
    setenv("MORVEX_CODEPAGE", c.code_page, 1);
    reset();
    ASSERT_EQ(UF_initialize(), 0);
    write(c.native_name, part_with_expressions(""));
    // Only the folder goes through windows(). The bytes of the name are appended raw, exactly as a
    // plug-in would pass them in that code page.
    const std::string host_path = windows("") + c.host_name;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    EXPECT_EQ(UF_PART_open(host_path.c_str(), &part, &status), 0) << c.native_name;
    release(status);
    // The answer has to be converted back from the UTF-8 name to the page's bytes, so a loss in
    // either direction shows here.
    EXPECT_EQ(part_name(part), host_path) << c.code_page;
  }
  setenv("MORVEX_CODEPAGE", "1252", 1);
  reset();
  ASSERT_EQ(UF_initialize(), 0);
  const tag_t part = open("caf\xc3\xa9.prt");
  // In 1252 c9 is the capital of e9, so this name differs from the opened one in letter case
  // alone, one letter of it outside ASCII.
  EXPECT_EQ(UF_PART_ask_part_tag((windows("") + "CAF\xc9.PRT").c_str()), part)
      << "letter case is ignored beyond ASCII too";
  // The environment belongs to the whole process, so the variable is removed for the tests that
  // run afterwards.
  unsetenv("MORVEX_CODEPAGE");
}
#endif

TEST_F(Parts, AMissingOrUnreadableFileIsRefusedWithOneLoadStatusEntry) {
  write("asm/broken.prt", "{ not json");
  // This text is valid JSON, so the refusal has to come from reading its content, an attribute of
  // type real, and not from the parser.
  write("asm/wrong.prt", R"({"attributes": [{"title": "A", "type": "real", "value": 1.5}]})");
  for (const char* file : {"asm/none.prt", "asm/broken.prt", "asm/wrong.prt"}) {
    // The tag starts at a value that is not NULL_TAG, so the check below proves that a failed open
    // overwrites it.
    tag_t part = 77;
    UF_PART_load_status_t status{};
    EXPECT_NE(UF_PART_open(windows(file).c_str(), &part, &status), 0) << file;
    EXPECT_EQ(part, NULL_TAG) << file;
    // The assertion stops the test here, because the next line reads the first entry of
    // file_names.
    ASSERT_EQ(status.n_parts, 1) << file;
    EXPECT_EQ(std::string(status.file_names[0]), windows(file));
    release(status);
  }
  // Each failed open hands out two arrays, file_names and statuses, so three files make 3 * 2 = 6.
  // The names inside file_names are not counted one by one.
  EXPECT_EQ(allocation_counts().allocations, 6);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
}

TEST_F(Parts, RenameSavesUnderTheNewNameAndLeavesTheOldFile) {
  const tag_t top = open("asm/top.prt");
  const std::string before = text_of("asm/top.prt");
  const std::string new_name = windows("asm") + "\\\\Zu_TOP_0107093005.prt";

  // The refused renames come first, so the checks after the good one also show that they left the
  // part usable.
  EXPECT_NE(UF_PART_rename(top, nullptr), 0);
  EXPECT_NE(UF_PART_rename(top, ""), 0);
  // The plate is loaded as a component. Its name is matched without regard to letter case, so
  // BASE_plate.prt is already taken.
  EXPECT_NE(UF_PART_rename(top, windows("asm/BASE_plate.prt").c_str()), 0)
      << "another loaded part has that name";
  ASSERT_EQ(UF_PART_rename(top, new_name.c_str()), 0);
  // The new name was given with a doubled separator and is answered with a single one.
  EXPECT_EQ(part_name(top), windows("asm/Zu_TOP_0107093005.prt"));
  ASSERT_EQ(UF_PART_save(), 0);
  EXPECT_EQ(text_of("asm/top.prt"), before);

  // What was read comes back: order, values, keys it does not know.
  const nlohmann::json saved = json_of("asm/Zu_TOP_0107093005.prt");
  EXPECT_EQ(saved["components"][0]["part"], "base_plate.prt");
  // nlohmann compares integers and floating-point numbers by value, so this holds whether the file
  // says -40 or -40.0.
  EXPECT_EQ(saved["components"][0]["origin"], nlohmann::json({0.0, 0.0, -40.0}));
  EXPECT_EQ(saved["attributes"][0]["value"], "TOP");
  EXPECT_EQ(saved["author"], "a designer");
  // The second save starts from a file that a save has written. Comparing the text, not the parsed
  // JSON, also catches changes in key order or spacing.
  const std::string first = text_of("asm/Zu_TOP_0107093005.prt");
  ASSERT_EQ(UF_PART_save(), 0);
  EXPECT_EQ(text_of("asm/Zu_TOP_0107093005.prt"), first) << "saving is stable";
}

TEST_F(Parts, OnAFullDiskTheSaveFailsAndLeavesWhatStoodThere) {
  const tag_t top = open("asm/top.prt");
  const std::string new_name = windows("asm/Zu_TOP_0107093005.prt");
  ASSERT_EQ(UF_PART_rename(top, new_name.c_str()), 0);
  // The older file is put under the new name after the rename, so it is what the failing save
  // would have to replace.
  write("asm/Zu_TOP_0107093005.prt", "an older part");
  // The saved assembly is longer than this limit, so the save runs out of room.
  set_free_disk_space(100);
  EXPECT_NE(UF_PART_save(), 0);
  EXPECT_EQ(text_of("asm/Zu_TOP_0107093005.prt"), "an older part");
  // No partly written file may stay behind beside the target under the .saving name.
  EXPECT_FALSE(fs::exists(root / "asm/Zu_TOP_0107093005.prt.saving"));

  set_free_disk_space(1 << 20);
  // The failed save has to leave the loaded part and its new name as they were, or this retry
  // could not succeed.
  EXPECT_EQ(UF_PART_save(), 0) << "room enough again";
  set_free_disk_space(std::nullopt);
  EXPECT_EQ(UF_PART_save(), 0);
}

#ifndef _WIN32
TEST_F(Parts, ASaveUnderALinkWritesTheFileTheLinkNames) {
  const tag_t top = open("asm/top.prt");
  // The link's target is relative, so it is looked up in asm, and it does not exist yet: the save
  // has to create it. The two names differ only in letter case, and the link is the exact match
  // for the name given to the rename.
  fs::create_symlink("zu_top.prt", root / "asm/Zu_TOP.prt");
  ASSERT_EQ(UF_PART_rename(top, windows("asm/Zu_TOP.prt").c_str()), 0);
  ASSERT_EQ(UF_PART_save(), 0);
  // Putting a new file in the link's place would also hold the right content, so the link itself
  // is checked first and then the file it names.
  EXPECT_TRUE(fs::is_symlink(root / "asm/Zu_TOP.prt"));
  EXPECT_EQ(json_of("asm/zu_top.prt")["attributes"][0]["value"], "TOP");
}
#endif

// Files are found as Windows finds them, whatever the letter case of their
// names; the host keeps the names as they were given.
TEST_F(Parts, AFileIsFoundInAnyLetterCaseAndSavedIntoTheFileThatIsThere) {
  // The names of the entries in a folder, as the disk spells them.
  const auto names_in = [this](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no set order. Sorting goes by byte value, so capitals come first:
    // Zu_TOP.prt stands before base_plate.prt in the last check.
    std::sort(names.begin(), names.end());
    return names;
  };
  write("asm/top.prt", R"({"components": [{"part": "BASE_Plate.PRT", "instance_name": "B"}]})");
  const tag_t top = open("ASM/Top.PRT");
  ASSERT_NE(top, NULL_TAG);
  EXPECT_EQ(part_name(top), windows("ASM/Top.PRT"));
  EXPECT_EQ(loaded_parts().size(), 2u) << "the component named in other case is loaded";
  ASSERT_EQ(UF_PART_save(), 0);
  // One entry in the root shows that saving to ASM/Top.PRT made no second folder beside asm.
  EXPECT_EQ(names_in(""), std::vector<std::string>{"asm"});
  EXPECT_EQ(names_in("asm"), (std::vector<std::string>{"base_plate.prt", "top.prt"}));
  // The component keeps the spelling it was read with, although the file found for it is
  // base_plate.prt.
  EXPECT_EQ(json_of("asm/top.prt")["components"][0]["part"], "BASE_Plate.PRT");

  // A new name is written as given, in the folder that is there.
  ASSERT_EQ(UF_PART_rename(top, windows("Asm/Zu_TOP.prt").c_str()), 0);
  ASSERT_EQ(UF_PART_save(), 0);
  // The save went into asm although the rename said Asm, and top.prt stays because a rename does
  // not remove the old file.
  EXPECT_EQ(names_in("asm"), (std::vector<std::string>{"Zu_TOP.prt", "base_plate.prt", "top.prt"}));
}

#ifndef _WIN32
// Where Linux holds two files that Windows could not tell apart, a name that
// matches both and neither exactly opens and writes neither.
TEST_F(Parts, ANameThatMatchesTwoFilesButNeitherExactlyIsRefused) {
  write("two/Pin.prt", part_with_expressions(""));
  write("two/PIN.prt", part_with_expressions(""));
  EXPECT_EQ(open("two/pin.prt"), NULL_TAG);
  // The folder TWO matches two alone and is found, so it is still the file name that is refused.
  EXPECT_EQ(open("TWO/pin.prt"), NULL_TAG);
  // An exact match settles the choice, even though Pin.prt matches as well when case is ignored.
  const tag_t exact = open("two/PIN.prt");
  ASSERT_NE(exact, NULL_TAG);
  // The rename is accepted, as no other loaded part has that name. The clash with the files on
  // disk is noticed only by the save.
  ASSERT_EQ(UF_PART_rename(exact, windows("two/pin.prt").c_str()), 0);
  EXPECT_NE(UF_PART_save(), 0);
  EXPECT_FALSE(fs::exists(root / "two/pin.prt"));
}
#endif

TEST_F(Parts, AfterClosingTheWorkPartThereIsNoneUntilAnotherIsDisplayed) {
  const tag_t top = open("asm/top.prt");
  // The plate's tag is taken while the assembly is loaded. Closing top with 0 as the second
  // argument leaves the plate loaded, so the tag can be displayed further down.
  const tag_t plate = UF_PART_ask_part_tag(windows("asm/base_plate.prt").c_str());
  ASSERT_EQ(UF_PART_close(top, 0, 1), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
  EXPECT_NE(UF_PART_save(), 0);
  // A closed part's tag is dead: it can be neither displayed nor closed a second time.
  EXPECT_NE(UF_PART_set_display_part(top), 0);
  EXPECT_NE(UF_PART_close(top, 0, 1), 0);
  ASSERT_EQ(UF_PART_set_display_part(plate), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), plate);

  // Closing the whole tree takes the components along.
  const tag_t again = open("asm/top.prt");
  ASSERT_EQ(UF_PART_close(again, 1, 1), 0);
  // The plate goes too, although it had been loaded before this second open of the assembly.
  EXPECT_TRUE(loaded_parts().empty());
}

TEST_F(Parts, AttributesKeepTheirOrderAndAReassignedTitleKeepsItsPlace) {
  const tag_t top = open("asm/top.prt");
  const auto text = [](const char* value) {
    UF_ATTR_value_t attribute{};
    attribute.type = UF_ATTR_string;
    // The union member is a plain char pointer, so constness is cast away to pass literals.
    attribute.value.string = const_cast<char*>(value);
    return attribute;
  };
  UF_ATTR_value_t count{};
  count.type = UF_ATTR_integer;
  count.value.integer = 3;
  UF_ATTR_value_t real{};
  real.type = 3;
  real.value.real = 1.5;

  EXPECT_EQ(UF_ATTR_assign(top, "Zu_Order", text("EJP-6-150")), 0);
  EXPECT_EQ(UF_ATTR_assign(top, "Zu_ParaListNum", count), 0);
  EXPECT_EQ(UF_ATTR_assign(top, "Zu_Photo", text("")), 0);
  // kTop already has this title in first place. The new value has to appear there and not at the
  // end of the list.
  EXPECT_EQ(UF_ATTR_assign(top, "DB_PART_NAME", text("Zu_EJP")), 0);
  // None of these four calls leaves a trace. The saved list has no Zu_Brand or Zu_Real, and
  // Zu_Order keeps its first value.
  EXPECT_NE(UF_ATTR_assign(top, nullptr, text("x")), 0);
  EXPECT_NE(UF_ATTR_assign(top, "Zu_Brand", text(nullptr)), 0);
  EXPECT_NE(UF_ATTR_assign(top, "Zu_Real", real), 0);
  EXPECT_NE(UF_ATTR_assign(top + 1000, "Zu_Order", text("x")), 0);
  ASSERT_EQ(UF_PART_save(), 0);

  const nlohmann::json attributes = json_of("asm/top.prt")["attributes"];
  const nlohmann::json expected = nlohmann::json::parse(R"([
      {"title": "DB_PART_NAME", "type": "text", "value": "Zu_EJP"},
      {"title": "Zu_Order", "type": "text", "value": "EJP-6-150"},
      {"title": "Zu_ParaListNum", "type": "integer", "value": 3},
      {"title": "Zu_Photo", "type": "text", "value": ""}])");
  // The order of the array counts in this comparison, while the order of keys inside an object
  // does not.
  EXPECT_EQ(attributes, expected);
}

// NX takes text values of up to UF_ATTR_MAX_STRING_NCHARS characters, counted
// in the text the code page gives (UTF-16 units), not in its bytes.
TEST_F(Parts, ATextValueOverNxsLimitIsRefusedAndTheAttributeStaysAsItWas) {
  const auto repeated = [](const std::string& one, std::size_t times) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) text += one;
    return text;
  };
  struct Case {
    const char* code_page;
    std::string value;  // as the plug-in passes it
    bool taken;
  };
  // The limit is 132. The e9 case takes 132 * 2 = 264 bytes in UTF-8 and still passes. The
  // four-byte character lies beyond U+FFFF and needs two UTF-16 units, so 66 of them make 132 and
  // pass, while 67 make 134 and are refused.
  const Case cases[] = {
      {"1252", repeated("x", 132), true},
      {"1252", repeated("x", 133), false},
      {"1252", repeated("\xe9", 132), true},  // two bytes each in UTF-8
#ifndef _WIN32
      {"936", repeated("\xb6\xa5", 132), true},  // one character of two bytes each
      {"936", repeated("\xb6\xa5", 133), false},
      {"65001", repeated("\xf0\x9f\x98\x80", 66), true},  // two units each
      {"65001", repeated("\xf0\x9f\x98\x80", 67), false},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code_page) + ", " + std::to_string(c.value.size()) + " bytes");
#ifndef _WIN32
    setenv("MORVEX_CODEPAGE", c.code_page, 1);
#endif
    reset();
    ASSERT_EQ(UF_initialize(), 0);
    // This replaces the assembly from SetUp with a part that has no attributes, so the saved list
    // holds just what this loop assigns.
    write("asm/top.prt", part_with_expressions(""));
    const tag_t top = open("asm/top.prt");
    UF_ATTR_value_t value{};
    value.type = UF_ATTR_string;
    value.value.string = const_cast<char*>("before");
    ASSERT_EQ(UF_ATTR_assign(top, "Zu_Photo", value), 0);
    // The string belongs to the cases array, which outlives the calls that read this pointer.
    value.value.string = const_cast<char*>(c.value.c_str());
    EXPECT_EQ(UF_ATTR_assign(top, "Zu_Photo", value) == 0, c.taken);
    // The first assign tries to change an existing title and this one to add a new one; the limit
    // has to hold on both paths.
    EXPECT_EQ(UF_ATTR_assign(top, "Zu_Order", value) == 0, c.taken);
    ASSERT_EQ(UF_PART_save(), 0);
    const nlohmann::json attributes = json_of("asm/top.prt")["attributes"];
    // A taken value leaves Zu_Photo and Zu_Order, a refused one only Zu_Photo with its earlier
    // text.
    ASSERT_EQ(attributes.size(), c.taken ? 2u : 1u) << attributes.dump();
    EXPECT_EQ(attributes[0]["value"] == "before", !c.taken) << "a refused value changes nothing";
  }
#ifndef _WIN32
  unsetenv("MORVEX_CODEPAGE");
#endif
}

TEST_F(Parts, AddingAComponentLoadsItsFileAndKeepsWhereItWasPut) {
  const tag_t top = open("asm/top.prt");
  write("asm/pin.prt", part_with_expressions(""));
  double origin[3] = {10, 20, 30};
  // Six numbers give the X axis (0, 1, 0) and the Y axis (-1, 0, 0). The Z axis is their cross
  // product, (0, 0, 1), which fills the last three of the nine expected below.
  double csys[6] = {0, 1, 0, -1, 0, 0};
  tag_t instance = NULL_TAG;
  UF_PART_load_status_t status{};
  const std::string pin = windows("asm") + "\\\\pin.prt";
  ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, pin.c_str(), nullptr, "Zu_PIN", origin, csys, -1,
                                          &instance, &status),
            0);
  EXPECT_EQ(status.n_parts, 0);
  release(status);
  ASSERT_NE(instance, NULL_TAG);
  EXPECT_NE(UF_PART_ask_part_tag(pin.c_str()), NULL_TAG);

  const std::vector<ComponentInfo> components = work_part_components();
  // The new component comes after the plate that was read from the file, so it is at index 1.
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[1].instance_name, "Zu_PIN");
  // The full path went in, but the assembly keeps the name relative to its own folder, as kTop
  // does.
  EXPECT_EQ(components[1].part, "pin.prt");
  EXPECT_EQ(components[1].origin, (std::array<double, 3>{10, 20, 30}));
  EXPECT_EQ(components[1].orientation, (std::array<double, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(components[1].layer, -1);
  // The null reference set is kept as absent, not as an empty name.
  EXPECT_FALSE(components[1].reference_set.has_value());

  char name[MAX_FSPEC_BUFSIZE], refset[MAX_ENTITY_NAME_BUFSIZE],
      instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE];
  double got_origin[3], got_csys[9], transform[4][4];
  ASSERT_EQ(UF_ASSEM_ask_component_data(instance, name, refset, instance_name, got_origin, got_csys,
                                        transform),
            0);
  EXPECT_EQ(std::string(name), windows("asm/pin.prt"));
  EXPECT_EQ(std::string(instance_name), "Zu_PIN");
  // The origin stands in the last column of the matrix, so row 1 holds its Y value, 20.
  EXPECT_EQ(transform[1][3], 20.0);

  // A missing file, or the assembly itself, is refused and adds nothing.
  EXPECT_NE(UF_ASSEM_add_part_to_assembly(top, windows("asm/gone.prt").c_str(), nullptr, "X",
                                          origin, csys, -1, &instance, &status),
            0);
  // The variable still held the tag of the pin, so a refused call has to clear it.
  EXPECT_EQ(instance, NULL_TAG);
  EXPECT_EQ(status.n_parts, 1);
  release(status);
  // An assembly that contained itself would have no end when its tree is walked.
  EXPECT_NE(UF_ASSEM_add_part_to_assembly(top, windows("asm/top.prt").c_str(), nullptr, "X", origin,
                                          csys, -1, &instance, &status),
            0);
  release(status);
  EXPECT_EQ(work_part_components().size(), 2u);
}

// Names fill the host's buffers up to their last byte but the terminator's;
// a longer one is refused and leaves the buffer empty.
TEST_F(Parts, ComponentNamesFillTheHostsBuffersAndLongerOnesAreRefused) {
  struct Case {
    std::size_t refset_length;
    std::size_t instance_length;
    bool answered;
  };
  const Case cases[] = {
      {MAX_ENTITY_NAME_BUFSIZE - 1, UF_CFI_MAX_FILE_NAME_BUFSIZE - 1, true},
      {MAX_ENTITY_NAME_BUFSIZE, 1, false},
      {1, UF_CFI_MAX_FILE_NAME_BUFSIZE, false},
  };
  for (const Case& c : cases) {
    const std::string refset(c.refset_length, 'R');
    const std::string instance(c.instance_length, 'I');
    nlohmann::json top = nlohmann::json::parse(part_with_expressions(""));
    // The inner braces make one object of three pairs, and the outer ones a list with that object
    // in it.
    top["components"] = {
        {{"part", "base_plate.prt"}, {"instance_name", instance}, {"reference_set", refset}}};
    write("asm/top.prt", top.dump());
    ASSERT_NE(open("asm/top.prt"), NULL_TAG);
    const std::vector<ComponentInfo> components = work_part_components();
    ASSERT_EQ(components.size(), 1u);

    // Exactly the host's sizes, so that a write past the end is caught.
    std::vector<char> name(MAX_FSPEC_BUFSIZE, 'x'), refset_out(MAX_ENTITY_NAME_BUFSIZE, 'x'),
        instance_out(UF_CFI_MAX_FILE_NAME_BUFSIZE, 'x');
    double origin[3], csys[9], transform[4][4];
    const int result =
        UF_ASSEM_ask_component_data(components[0].tag, name.data(), refset_out.data(),
                                    instance_out.data(), origin, csys, transform);
    if (c.answered) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(std::string(refset_out.data()), refset);
      EXPECT_EQ(std::string(instance_out.data()), instance);
    } else {
      EXPECT_NE(result, 0);
      // The length above 1 tells which name was too long, and that buffer is checked. It was
      // filled with x, so an empty string proves that the call wrote the terminator.
      EXPECT_EQ(std::string(c.refset_length > 1 ? refset_out.data() : instance_out.data()), "");
    }
    // A loaded part is answered without being read again, so the tree has to be closed for the
    // next case's file to be loaded.
    UF_PART_close(UF_ASSEM_ask_work_part(), 1, 0);
  }
}

}  // namespace
}  // namespace morvex::standin::testing
