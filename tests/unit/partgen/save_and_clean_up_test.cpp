#include "partgen/save_and_clean_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>

#include "driver/tell_designer.h"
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

const std::u16string kFolder = u"C:\\A\\";
const std::u16string kSuffix = u"_0107093005";

struct CleanUpCase {
  const char* label;
  std::u16string clone_path;  // empty: the clone recorded no copy
  // The clone's path is another spelling of the saved part's file.
  bool names_the_saved_part;
  bool clone_file_undeletable;
  bool clone_file_removed;
  // When the save fails, a copy under the new part's name is the clone's.
  bool removed_when_not_saved;
};

const CleanUpCase kCleanUpCases[] = {
    {"distinct clone", kClonePath, false, false, true, true},
    {"clone is the saved part", kNewPartPath, true, false, false, true},
    {"same but for case", u"c:\\a\\\\zu_p1_0107093005.PRT", true, false, false, true},
    {"same file behind a dot segment", u"C:\\A\\.\\Zu_P1_0107093005.prt", true, false, false, true},
    {"same file written with slashes", u"C:/A/Zu_P1_0107093005.prt", true, false, false, true},
    {"no clone", u"", false, false, false, false},
    {"clone file cannot be removed", kClonePath, false, true, false, false},
    {"clone path outside the code page", u"C:\\A\\\\\u0416_0107093005.prt", false, false, true,
     true},
};

class SaveAndCleanUp : public ::testing::Test {
 protected:
  // The clone wrote its file; under another spelling of the new part's
  // path, that is the file the save writes again.
  void lay_out(const CleanUpCase& c) {
    platform = MemoryPlatform();
    platform.add_directory(kFolder);
    files.emplace(platform);
    if (!c.clone_path.empty()) {
      ASSERT_TRUE(files->note_folder_before_clone(kFolder, c.clone_path, kSuffix));
    }
    if (c.names_the_saved_part) {
      platform.add_file(kNewPartPath, "clone");
      if (c.clone_path != kNewPartPath) platform.add_spelling(c.clone_path, kNewPartPath);
    } else if (!c.clone_path.empty()) {
      platform.add_file(c.clone_path, "clone");
    }
    if (!c.clone_path.empty()) {
      ASSERT_TRUE(files->record_clone());
    }
    if (c.clone_file_undeletable) platform.undeletable.insert(c.clone_path);
  }
  // As the driver runs the save: the designer is told of a failed one
  // before the copy's holder closes it.
  bool save() {
    OpenCopy copy(host, kNewPart, kWorkPart);
    const Status saved = save_and_clean_up(host, copy, *files, kNewPartPath);
    if (!saved) tell_designer(host, saved.failure());
    return saved.ok();
  }

  StrictMock<MockHost> host;
  MemoryPlatform platform;
  std::optional<ImportFiles> files;
};

TEST_F(SaveAndCleanUp, SavesClosesThePartAloneAndRemovesOnlyTheClonesOwnFile) {
  for (const CleanUpCase& c : kCleanUpCases) {
    SCOPED_TRACE(c.label);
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

    EXPECT_TRUE(save());
    files.reset();

    EXPECT_TRUE(platform.has_file(kNewPartPath));
    if (!c.names_the_saved_part && !c.clone_path.empty()) {
      EXPECT_EQ(platform.has_file(c.clone_path), !c.clone_file_removed);
    }
    EXPECT_EQ(platform.deleted_files.size(), c.clone_file_removed ? 1u : 0u);
    EXPECT_TRUE(platform.message_boxes.empty());
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(SaveAndCleanUp, AFailedSaveIsToldAndTheCopyAbandonedWithItsFile) {
  for (const CleanUpCase& c : kCleanUpCases) {
    SCOPED_TRACE(c.label);
    lay_out(c);
    {
      InSequence in_order;
      if (!c.names_the_saved_part) EXPECT_CALL(host, part_save()).WillOnce(Return(1));
      EXPECT_CALL(host, message(Matcher<const std::u16string&>(
                            u"The new part could not be saved: " + kNewPartPath)));
      EXPECT_CALL(host, part_close(kNewPart, CloseScope{1}, CloseMode{1})).WillOnce(Return(0));
      EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
    }
    // The clone's copy under the new part's name may be saved over; the
    // save fails all the same here.
    if (c.names_the_saved_part) EXPECT_CALL(host, part_save()).WillOnce(Return(1));

    EXPECT_FALSE(save());
    files.reset();

    // Nothing was saved, so nothing is kept: the copy goes under whatever
    // name it lies.
    EXPECT_FALSE(platform.has_file(kNewPartPath));
    EXPECT_EQ(platform.deleted_files.size(), c.removed_when_not_saved ? 1u : 0u);
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// The close after the save throws (memory ran out in the host call): the
// part is saved and stays, and the clone's copy still goes, when the
// record is dropped on the way out.
TEST_F(SaveAndCleanUp, AThrowingCloseAfterTheSaveKeepsThePartAndStillRemovesTheCopy) {
  for (const CleanUpCase& c : kCleanUpCases) {
    SCOPED_TRACE(c.label);
    lay_out(c);
    {
      InSequence in_order;
      EXPECT_CALL(host, part_save()).WillOnce([this] {
        platform.add_file(kNewPartPath, "saved");
        return 0;
      });
      EXPECT_CALL(host, part_close(kNewPart, CloseScope{0}, CloseMode{1}))
          .WillOnce([](tag_t, CloseScope, CloseMode) -> int { throw std::bad_alloc(); });
      // The close cut short is taken again as the copy's holder is dropped.
      EXPECT_CALL(host, part_close(kNewPart, ::testing::_, CloseMode{1})).WillOnce(Return(0));
      EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
    }

    EXPECT_THROW(save(), std::bad_alloc);
    files.reset();

    EXPECT_TRUE(platform.has_file(kNewPartPath));
    if (!c.names_the_saved_part && !c.clone_path.empty()) {
      EXPECT_EQ(platform.has_file(c.clone_path), !c.clone_file_removed);
    }
    EXPECT_EQ(platform.deleted_files.size(), c.clone_file_removed ? 1u : 0u);
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// A part made meanwhile under the new part's name is not the import's: the
// save is not tried, and that part stays as it was.
TEST_F(SaveAndCleanUp, AFileUnderTheNewPartsNameThatIsNotTheImportsIsNeverSavedOver) {
  lay_out(kCleanUpCases[0]);
  platform.add_file(kNewPartPath, "someone else's");
  {
    InSequence in_order;
    EXPECT_CALL(host, message(Matcher<const std::u16string&>(u"The new part could not be saved: " +
                                                             kNewPartPath)));
    EXPECT_CALL(host, part_close(kNewPart, CloseScope{1}, CloseMode{1})).WillOnce(Return(0));
    EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  }
  EXPECT_FALSE(save());
  files.reset();
  EXPECT_TRUE(platform.has_file(kNewPartPath));
  EXPECT_FALSE(platform.has_file(kClonePath));
}

}  // namespace
}  // namespace morvex
