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
  // Opens the copy under clone_path, renames it to new_part_path, saves and
  // cleans up as an import does; answers what the save answered.
  bool import(const std::u16string& clone_path, const std::u16string& new_part_path) {
    std::optional<OpenCopy> copy =
        apply_parameters(host, work_part, clone_path, new_part_path, kNineLines);
    if (!copy) return false;
    return save_and_clean_up(host, std::move(*copy),
                             CloneFile(*platform, clone_path, new_part_path), new_part_path);
  }

  std::unique_ptr<Platform> platform = make_platform();
  NxOpenCalls calls = linked_nx_open_calls();
  NxOpenHost host{calls, *platform};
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
    write("asm/Zu_P1_0107093005.prt", part_with_expressions(R"({"name": "D", "formula": "6"})"));
    ASSERT_TRUE(import(clone_path, new_part_path));
    ASSERT_TRUE(fs::exists(root / "asm/Zu_P1_0107093005.prt"));
    EXPECT_EQ(json_of("asm/Zu_P1_0107093005.prt")["attributes"].size(), 0u);
    EXPECT_EQ(json_of("asm/Zu_P1_0107093005.prt")["expressions"][0]["name"], "D");
    EXPECT_EQ(UF_ASSEM_ask_work_part(), work_part);
  }
}

TEST_F(CleanUpOnTheStandin, AFailedSaveWritesNothingAndTheClonesFileGoes) {
  write("asm/PIN_0107093005.prt", part_with_expressions(""));
  const std::u16string clone_path = wide(windows("asm")) + u"\\\\PIN_0107093005.prt";
  const std::u16string new_part_path = wide(windows("asm")) + u"\\\\Zu_P1_0107093005.prt";
  ASSERT_EQ(add_fail_rule("UF_PART_save"), std::nullopt);
  EXPECT_FALSE(import(clone_path, new_part_path));
  EXPECT_FALSE(fs::exists(root / "asm/Zu_P1_0107093005.prt"));
  EXPECT_FALSE(fs::exists(root / "asm/PIN_0107093005.prt"));
  EXPECT_EQ(UF_ASSEM_ask_work_part(), work_part);
  for (const LoadedPart& part : loaded_parts()) EXPECT_EQ(part.tag, work_part) << part.file;
}

}  // namespace
}  // namespace morvex::standin::testing
