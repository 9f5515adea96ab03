#include "partgen/save_and_clean_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "mock_host.h"
#include "scripted_platform.h"

namespace morvex {
namespace {

using morvex::testing::MockHost;
using morvex::testing::ScriptedPlatform;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

constexpr tag_t kWorkPart = 3;
constexpr tag_t kNewPart = 11;
const std::u16string kNewPartPath = u"C:\\A\\\\Zu_P1_0107093005.prt";

struct CleanUpCase {
  const char* label;
  std::u16string clone_path;
  bool clone_file_lies_there;
  bool clone_file_undeletable;
  bool clone_file_removed;
};

TEST(SaveAndCleanUp, SavesClosesAndRemovesOnlyTheClonesOwnFile) {
  const CleanUpCase cases[] = {
      {"distinct clone", u"C:\\A\\\\PLATE_0107093005.prt", true, false, true},
      {"clone is the saved part", kNewPartPath, true, false, false},
      {"same but for case", u"c:\\a\\\\zu_p1_0107093005.PRT", true, false, false},
      {"no clone", u"", false, false, false},
      {"clone file cannot be removed", u"C:\\A\\\\PLATE_0107093005.prt", true, true, false},
      {"clone path outside the code page", u"C:\\A\\\\\u0416_0107093005.prt", true, false, false},
  };
  for (const CleanUpCase& c : cases) {
    SCOPED_TRACE(c.label);
    StrictMock<MockHost> host;
    ScriptedPlatform platform;
    platform.add_file(kNewPartPath, "saved");
    if (c.clone_file_lies_there) platform.add_file(c.clone_path, "clone");
    if (c.clone_file_undeletable) platform.undeletable.insert(c.clone_path);
    {
      InSequence in_order;
      EXPECT_CALL(host, part_save()).WillOnce(Return(0));
      EXPECT_CALL(host, part_close(kNewPart, 1, 1)).WillOnce(Return(0));
      EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
    }

    save_and_clean_up(host, platform, kNewPart, kWorkPart, c.clone_path, kNewPartPath);

    EXPECT_TRUE(platform.has_file(kNewPartPath));
    EXPECT_EQ(platform.has_file(c.clone_path), c.clone_file_lies_there && !c.clone_file_removed);
    EXPECT_EQ(platform.deleted_files.size(), c.clone_file_removed ? 1u : 0u);
    EXPECT_TRUE(platform.message_boxes.empty());
  }
}

}  // namespace
}  // namespace morvex
