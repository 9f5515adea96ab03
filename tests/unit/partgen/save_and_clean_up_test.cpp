#include "partgen/save_and_clean_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MemoryPlatform;
using morvex::testing::MockHost;
using ::testing::InSequence;
using ::testing::Matcher;
using ::testing::Return;
using ::testing::StrictMock;

constexpr tag_t kWorkPart = 3;
constexpr tag_t kNewPart = 11;
const std::u16string kNewPartPath = u"C:\\A\\\\Zu_P1_0107093005.prt";
const std::u16string kClonePath = u"C:\\A\\\\PLATE_0107093005.prt";

struct CleanUpCase {
  const char* label;
  std::u16string clone_path;
  bool clone_file_lies_there;
  // The clone's path is another spelling of the saved part's file.
  bool names_the_saved_part;
  bool clone_file_undeletable;
  bool clone_file_removed;
  // When the save fails, a copy under the new part's name is the clone's.
  bool removed_when_not_saved;
};

const CleanUpCase kCleanUpCases[] = {
    {"distinct clone", kClonePath, true, false, false, true, true},
    {"clone is the saved part", kNewPartPath, true, true, false, false, true},
    {"same but for case", u"c:\\a\\\\zu_p1_0107093005.PRT", true, true, false, false, true},
    {"same file behind a dot segment", u"C:\\A\\.\\Zu_P1_0107093005.prt", true, true, false, false,
     true},
    {"same file written with slashes", u"C:/A/Zu_P1_0107093005.prt", true, true, false, false,
     true},
    {"no clone", u"", false, false, false, false, false},
    {"clone file cannot be removed", kClonePath, true, false, true, false, false},
    {"clone path outside the code page", u"C:\\A\\\\\u0416_0107093005.prt", true, false, false,
     false, false},
};

class SaveAndCleanUp : public ::testing::Test {
 protected:
  // The clone wrote its file; under another spelling of the new part's
  // path, that is the file the save writes again.
  void lay_out(const CleanUpCase& c) {
    if (c.names_the_saved_part) {
      platform.add_file(kNewPartPath, "clone");
      platform.add_spelling(c.clone_path, kNewPartPath);
    } else if (c.clone_file_lies_there) {
      platform.add_file(c.clone_path, "clone");
    }
    if (c.clone_file_undeletable) platform.undeletable.insert(c.clone_path);
  }
  bool save(const std::u16string& clone_path) {
    return save_and_clean_up(host, OpenCopy(host, kNewPart, kWorkPart),
                             CloneFile(platform, clone_path, kNewPartPath), kNewPartPath);
  }

  StrictMock<MockHost> host;
  MemoryPlatform platform;
};

TEST_F(SaveAndCleanUp, SavesClosesThePartAloneAndRemovesOnlyTheClonesOwnFile) {
  for (const CleanUpCase& c : kCleanUpCases) {
    SCOPED_TRACE(c.label);
    platform = MemoryPlatform();
    lay_out(c);
    {
      InSequence in_order;
      EXPECT_CALL(host, part_save()).WillOnce([this] {
        platform.add_file(kNewPartPath, "saved");
        return 0;
      });
      // Scope 0: the components of an assembly's copy stay loaded for the
      // placement that follows.
      EXPECT_CALL(host, part_close(kNewPart, CloseScope{0}, CloseMode{1})).WillOnce(Return(0));
      EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
    }

    EXPECT_TRUE(save(c.clone_path));

    EXPECT_TRUE(platform.has_file(kNewPartPath));
    if (!c.names_the_saved_part) {
      EXPECT_EQ(platform.has_file(c.clone_path), c.clone_file_lies_there && !c.clone_file_removed);
    }
    EXPECT_EQ(platform.deleted_files.size(), c.clone_file_removed ? 1u : 0u);
    EXPECT_TRUE(platform.message_boxes.empty());
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(SaveAndCleanUp, AFailedSaveIsToldAndTheCopyAbandonedWithItsFile) {
  for (const CleanUpCase& c : kCleanUpCases) {
    SCOPED_TRACE(c.label);
    platform = MemoryPlatform();
    lay_out(c);
    {
      InSequence in_order;
      EXPECT_CALL(host, part_save()).WillOnce(Return(1));
      EXPECT_CALL(host, message(Matcher<const std::u16string&>(
                            u"The new part could not be saved: " + kNewPartPath)));
      EXPECT_CALL(host, part_close(kNewPart, CloseScope{1}, CloseMode{1})).WillOnce(Return(0));
      EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
    }

    EXPECT_FALSE(save(c.clone_path));

    // Nothing was saved, so nothing is kept: the copy goes under whatever
    // name it lies.
    EXPECT_FALSE(platform.has_file(kNewPartPath));
    EXPECT_EQ(platform.deleted_files.size(), c.removed_when_not_saved ? 1u : 0u);
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

}  // namespace
}  // namespace morvex
