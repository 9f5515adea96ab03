// The owners of what one import makes: the record of its files and the
// open copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "memory_platform.h"
#include "mock_host.h"
#include "partgen/import_files.h"
#include "partgen/open_copy.h"

namespace morvex {
namespace {

using morvex::testing::MemoryPlatform;
using morvex::testing::MockHost;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

constexpr tag_t kWorkPart = 3;
constexpr tag_t kCopy = 11;
const std::u16string kClonePath = u"C:\\A\\\\PLATE_0107093005.prt";
const std::u16string kNewPartPath = u"C:\\A\\\\Zu_P1_0107093005.prt";

const std::u16string kFolder = u"C:\\A\\";
// The copies carry this suffix before .prt, but so does the designer's OLD file below, so the
// suffix alone does not show that a file came from the clone.
const std::u16string kSuffix = u"_0107093005";
const std::u16string kComponentCopy = u"C:\\A\\NUT_0107093005.prt";

// The record as a clone the host answered done leaves it: `written`
// appears after the look at the folder, copy is the template's copy, and
// the session names every file written once the copy is open.
bool clone_writes(ImportFiles& files, MemoryPlatform& platform,
                  const std::vector<std::u16string>& written,
                  const std::u16string& copy = kClonePath) {
  // The look at the folder must come before the files are added: what it finds there counts as not
  // the clone's. A false from here means the record was not set up, so the tests assert on it.
  if (!files.note_folder_before_clone(kFolder, copy, kSuffix)) return false;
  for (const std::u16string& path : written) platform.add_file(path, "the clone's");
  if (!files.record_clone()) return false;
  files.record_component_copies(written);
  return true;
}

TEST(ImportFiles, WithoutASaveEveryFileOfTheCloneGoesAndNothingElse) {
  MemoryPlatform platform;
  platform.add_directory(kFolder);
  const std::u16string before = u"C:\\A\\OLD_0107093005.prt";
  platform.add_file(before, "a designer's part");
  platform.add_file(u"C:\\A\\top.prt", "the work assembly");
  {
    // The record is dropped at the end of this block with no save recorded, and that is when the
    // files go. The checks therefore stand after the block.
    ImportFiles files(platform);
    ASSERT_TRUE(clone_writes(files, platform, {kClonePath, kComponentCopy}));
    EXPECT_TRUE(files.holds_template_copy());
  }
  EXPECT_FALSE(platform.has_file(kClonePath));
  EXPECT_FALSE(platform.has_file(kComponentCopy));
  EXPECT_TRUE(platform.has_file(before));
  EXPECT_TRUE(platform.has_file(u"C:\\A\\top.prt"));
  // Two deletions, the template's copy and the component's. OLD_0107093005.prt has the same suffix
  // but was there before the clone.
  EXPECT_EQ(platform.deleted_files.size(), 2u);
}

TEST(ImportFiles, AfterTheSaveTheComponentCopiesStayAndTheTemplatesCopyGoes) {
  MemoryPlatform platform;
  platform.add_directory(kFolder);
  {
    ImportFiles files(platform);
    ASSERT_TRUE(clone_writes(files, platform, {kClonePath, kComponentCopy}));
    // Asked while the name is still free, before the file is added in place of the host's save.
    ASSERT_TRUE(files.may_save_as(kNewPartPath));
    platform.add_file(kNewPartPath, "saved");
    files.record_saved_part(kNewPartPath);
    // The template's copy goes here already, which the check inside the block shows. Dropping the
    // record afterwards must neither delete it again nor touch the component's copy.
    files.clean_up();
    EXPECT_FALSE(platform.has_file(kClonePath));
  }
  EXPECT_TRUE(platform.has_file(kComponentCopy));
  EXPECT_TRUE(platform.has_file(kNewPartPath));
  EXPECT_EQ(platform.deleted_files, std::vector<std::u16string>{kClonePath});
}

// The clone wrote the very file the new part is saved as, under another
// spelling: identity tells it is the saved part.
TEST(ImportFiles, TheCopyThatIsTheSavedPartStaysHoweverItIsSpelled) {
  // The same path, other letter case, a dot segment and forward slashes: four texts for one file,
  // so comparing paths as text would miss three of them.
  for (const std::u16string& spelling :
       {kNewPartPath, std::u16string(u"c:\\a\\\\ZU_P1_0107093005.PRT"),
        std::u16string(u"C:\\A\\.\\Zu_P1_0107093005.prt"),
        std::u16string(u"C:/A//Zu_P1_0107093005.prt")}) {
    SCOPED_TRACE(std::string(spelling.begin(), spelling.end()));
    MemoryPlatform platform;
    platform.add_directory(kFolder);
    // Tells the platform that both texts lead to one file; the plain path needs no such entry.
    if (spelling != kNewPartPath) platform.add_spelling(spelling, kNewPartPath);
    {
      ImportFiles files(platform);
      ASSERT_TRUE(clone_writes(files, platform, {kNewPartPath}, spelling));
      ASSERT_TRUE(files.may_save_as(kNewPartPath));
      // No file is added before this, since the clone's file already lies under the new part's
      // name. Deleting the copy here would delete the saved part.
      files.record_saved_part(kNewPartPath);
      files.clean_up();
    }
    EXPECT_TRUE(platform.has_file(kNewPartPath));
    EXPECT_TRUE(platform.deleted_files.empty());
  }
}

TEST(ImportFiles, AFileThatTookTheCopysPlaceIsNotRemoved) {
  MemoryPlatform platform;
  platform.add_directory(kFolder);
  {
    ImportFiles files(platform);
    ASSERT_TRUE(clone_writes(files, platform, {kClonePath}));
    // Deleting and adding again leaves the path as it was but puts a different file there, so the
    // record may not go by the path alone.
    platform.delete_file(kClonePath);
    platform.add_file(kClonePath, "someone else's, made meanwhile");
    EXPECT_FALSE(files.holds_template_copy());
  }
  EXPECT_TRUE(platform.has_file(kClonePath));
}

TEST(ImportFiles, TheNewPartIsSavedOnlyOverNothingOrTheTemplatesCopy) {
  MemoryPlatform platform;
  platform.add_directory(kFolder);
  ImportFiles files(platform);
  ASSERT_TRUE(clone_writes(files, platform, {kClonePath}));
  EXPECT_TRUE(files.may_save_as(kNewPartPath));
  EXPECT_TRUE(files.may_save_as(kClonePath));
  // The same question got a yes a moment ago. The answer follows what is on the disk when it is
  // asked, so it has to be asked right before the save.
  platform.add_file(kNewPartPath, "someone else's, made meanwhile");
  EXPECT_FALSE(files.may_save_as(kNewPartPath));
  platform.add_directory(u"C:\\A\\folder.prt");
  EXPECT_FALSE(files.may_save_as(u"C:\\A\\folder.prt"));
}

// A save that failed half-way left a file under the name that was free:
// it is the import's and goes; one that stood there before stays.
TEST(ImportFiles, WhatAFailedSaveLeftGoesOnlyWhereTheNameWasFree) {
  MemoryPlatform platform;
  platform.add_directory(kFolder);
  {
    ImportFiles files(platform);
    ASSERT_TRUE(clone_writes(files, platform, {kClonePath}));
    ASSERT_TRUE(files.may_save_as(kNewPartPath));
    platform.add_file(kNewPartPath, "half a part");
    // may_save_as found the name free, so what lies there now came from the failed save.
    files.record_failed_save(kNewPartPath);
  }
  EXPECT_FALSE(platform.has_file(kNewPartPath));

  platform.add_file(kNewPartPath, "someone else's");
  {
    ImportFiles files(platform);
    ASSERT_TRUE(clone_writes(files, platform, {kClonePath}));
    ASSERT_FALSE(files.may_save_as(kNewPartPath));
    // The same call as above, but after may_save_as said no. It must not make the other file the
    // import's own.
    files.record_failed_save(kNewPartPath);
  }
  EXPECT_TRUE(platform.has_file(kNewPartPath));
}

// A file call the system refuses: the file is left where it is, and the
// removal is not tried once the file could not be identified.
TEST(ImportFiles, ARefusedIdentityOrRemovalLeavesTheFile) {
  for (const char* refused : {"file_identity", "delete_file"}) {
    SCOPED_TRACE(refused);
    MemoryPlatform platform;
    platform.add_directory(kFolder);
    {
      ImportFiles files(platform);
      ASSERT_TRUE(clone_writes(files, platform, {kClonePath}));
      // Set only after the clone is recorded, so the refusal falls into the removal at the end of
      // the block. Clearing the calls keeps the count below to that removal.
      platform.faults.fault = {refused, 1, true};
      platform.faults.calls.clear();
    }
    // Without this the file might have stayed simply because the removal was never attempted.
    EXPECT_TRUE(platform.faults.fired);
    EXPECT_TRUE(platform.has_file(kClonePath));
    const bool identity_refused = refused == std::string("file_identity");
    // A refused identity means no attempt to delete; a refused deletion is tried once and not
    // repeated.
    EXPECT_EQ(std::count(platform.faults.calls.begin(), platform.faults.calls.end(), "delete_file"),
              identity_refused ? 0 : 1);
  }
}

TEST(OpenCopy, DroppedItClosesTheCopyUnsavedOnceAndTheWorkPartIsCurrent) {
  StrictMock<MockHost> host;
  {
    // Orders the expectations made while it lives: the copy is closed first, then the work part
    // becomes current.
    InSequence in_order;
    EXPECT_CALL(host, part_close(kCopy, CloseScope{1}, CloseMode{1})).WillOnce(Return(0));
    EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  }
  OpenCopy first(host, kCopy, kWorkPart);
  // Both objects are destroyed at the end of the test, but after the move only `second` may close
  // the part. A close by `first` as well would exceed WillOnce and fail.
  OpenCopy second = std::move(first);
  EXPECT_EQ(second.part(), kCopy);
}

TEST(OpenCopy, AfterTheSaveOnlyThePartItselfIsClosed) {
  StrictMock<MockHost> host;
  InSequence in_order;
  // Scope 0 here, against scope 1 when the copy is dropped without a save.
  EXPECT_CALL(host, part_close(kCopy, CloseScope{0}, CloseMode{1})).WillOnce(Return(0));
  EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  OpenCopy copy(host, kCopy, kWorkPart);
  // The copy is destroyed right after this, and it must not close the part a second time.
  copy.close_saved();
}

TEST(OpenCopy, WithoutAPartOnlyTheWorkPartIsMadeCurrent) {
  StrictMock<MockHost> host;
  EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  // The strict mock fails on any part_close, so NULL_TAG must never reach the host as a part to
  // close.
  OpenCopy copy(host, NULL_TAG, kWorkPart);
}

}  // namespace
}  // namespace morvex
