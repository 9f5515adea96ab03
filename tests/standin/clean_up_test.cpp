// The save and the clean-up of the plug-in's stages on the stand-in, over
// this system's real files: the saved part is judged by the file, however
// its path and the clone's are spelled.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "partgen/apply_parameters.h"
#include "partgen/import_files.h"
#include "partgen/save_and_clean_up.h"
#include "platform/make_platform.h"
#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

const LineList kNineLines = {u"r1",  u"r2",   u"1",      u"TYPE",  u"photo",
                             u"Pin", u"Vozi", u"1.2210", u"3 days"};

class CleanUpOnTheStandin : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("asm/top.prt", part_with_expressions(""));
    work_part = open("asm/top.prt");
    ASSERT_NE(work_part, NULL_TAG);
  }
  static std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());  // the scratch paths are ASCII
  }
  // The clone writes its copy (write_copy) into the work folder; the import
  // records it, opens it under clone_path, renames it to new_part_path,
  // saves and cleans up. Answers what the save answered.
  template <typename WriteCopy>
  bool import(const std::u16string& clone_path, const std::u16string& new_part_path,
              WriteCopy write_copy) {
    ImportFiles files(*platform);
    EXPECT_TRUE(
        files.note_folder_before_clone(wide(windows("asm")) + u"\\", clone_path, u"_0107093005"));
    write_copy();
    EXPECT_TRUE(files.record_clone());
    Outcome<OpenCopy> copy =
        apply_parameters(host, work_part, clone_path, new_part_path, kNineLines);
    if (!copy) return false;
    return save_and_clean_up(host, *copy, files, new_part_path).ok();
  }

  std::unique_ptr<Platform> platform = make_platform();
  NxOpenCalls calls = linked_nx_open_calls();
  const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, *platform);
  Host& host = *host_owner;
  tag_t work_part = NULL_TAG;
};

TEST_F(CleanUpOnTheStandin, TheSavedPartSurvivesAClonePathSpelledAnotherWay) {
  const std::u16string new_part_path = wide(windows("asm")) + u"\\\\Zu_P1_0107093005.prt";
  std::u16string slashed = wide(windows("asm")) + u"/Zu_P1_0107093005.prt";
  for (char16_t& unit : slashed) {
    if (unit == u'\\') unit = u'/';
  }
  for (const std::u16string& clone_path :
       {wide(windows("asm")) + u"\\.\\Zu_P1_0107093005.prt",
        wide(windows("asm")) + u"\\sub\\..\\Zu_P1_0107093005.prt", slashed}) {
    SCOPED_TRACE(std::string(clone_path.begin(), clone_path.end()));
    // The clone wrote its copy under the very file the new part is saved to.
    write("asm/sub/keep", "");
    fs::remove(root / "asm/Zu_P1_0107093005.prt");
    ASSERT_TRUE(import(clone_path, new_part_path, [&] {
      write("asm/Zu_P1_0107093005.prt", part_with_expressions(R"({"name": "D", "formula": "6"})"));
    }));
    ASSERT_TRUE(fs::exists(root / "asm/Zu_P1_0107093005.prt"));
    EXPECT_EQ(json_of("asm/Zu_P1_0107093005.prt")["attributes"].size(), 0u);
    EXPECT_EQ(json_of("asm/Zu_P1_0107093005.prt")["expressions"][0]["name"], "D");
    EXPECT_EQ(UF_ASSEM_ask_work_part(), work_part);
  }
}

TEST_F(CleanUpOnTheStandin, AFailedSaveWritesNothingAndTheClonesFileGoes) {
  const std::u16string clone_path = wide(windows("asm")) + u"\\\\PIN_0107093005.prt";
  const std::u16string new_part_path = wide(windows("asm")) + u"\\\\Zu_P1_0107093005.prt";
  ASSERT_EQ(add_fail_rule("UF_PART_save"), std::nullopt);
  EXPECT_FALSE(import(clone_path, new_part_path,
                      [&] { write("asm/PIN_0107093005.prt", part_with_expressions("")); }));
  EXPECT_FALSE(fs::exists(root / "asm/Zu_P1_0107093005.prt"));
  EXPECT_FALSE(fs::exists(root / "asm/PIN_0107093005.prt"));
  EXPECT_EQ(UF_ASSEM_ask_work_part(), work_part);
  for (const LoadedPart& part : loaded_parts()) EXPECT_EQ(part.tag, work_part) << part.file;
}

#ifndef _WIN32
// On a disk whose names are case-sensitive, a copy and a new part whose
// names differ only in letter case are two files: the copy goes. (Links
// and such names are this system's; Windows has neither here.)
TEST_F(CleanUpOnTheStandin, TwoFilesWhoseNamesDifferOnlyInCaseAreTwo) {
  const std::u16string folder = wide(windows("asm")) + u"\\";
  const std::u16string copy = folder + u"\\zu_x_0107093005.prt";
  const std::u16string saved = folder + u"\\Zu_X_0107093005.prt";
  {
    ImportFiles files(*platform);
    ASSERT_TRUE(files.note_folder_before_clone(folder, copy, u"_0107093005"));
    write("asm/zu_x_0107093005.prt", part_with_expressions(""));
    ASSERT_TRUE(files.record_clone());
    ASSERT_TRUE(files.may_save_as(saved));
    write("asm/Zu_X_0107093005.prt", part_with_expressions(""));
    files.record_saved_part(saved);
  }
  EXPECT_FALSE(fs::exists(root / "asm/zu_x_0107093005.prt"));
  EXPECT_TRUE(fs::exists(root / "asm/Zu_X_0107093005.prt"));
}

// A link under a name is something standing there, even when what it
// points to is gone: neither the clone's copy nor the new part is written
// through it.
TEST_F(CleanUpOnTheStandin, ALinkUnderANameIsNoFreeName) {
  const std::u16string folder = wide(windows("asm")) + u"\\";
  fs::create_symlink(root / "elsewhere/gone.prt", root / "asm/Zu_X_0107093005.prt");
  write("elsewhere/there.prt", "kept");
  fs::create_symlink(root / "elsewhere/there.prt", root / "asm/PIN_0107093005.prt");
  ImportFiles files(*platform);
  EXPECT_FALSE(files.may_save_as(folder + u"Zu_X_0107093005.prt"));
  EXPECT_FALSE(files.may_save_as(folder + u"PIN_0107093005.prt"));
  EXPECT_TRUE(platform->exists(folder + u"Zu_X_0107093005.prt"));
}
#endif

}  // namespace
}  // namespace morvex::standin::testing
