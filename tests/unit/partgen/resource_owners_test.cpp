// The owners of what one import makes: the clone's file and the open copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "memory_platform.h"
#include "mock_host.h"
#include "partgen/clone_file.h"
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

TEST(CloneFile, ItsFileGoesWithItsLastHolderOnce) {
  MemoryPlatform platform;
  platform.add_file(kClonePath, "clone");
  {
    CloneFile first(platform, kClonePath, kNewPartPath);
    CloneFile second = std::move(first);
    CloneFile third;
    third = std::move(second);
    EXPECT_TRUE(platform.has_file(kClonePath));
    EXPECT_EQ(third.path(), kClonePath);
  }
  EXPECT_FALSE(platform.has_file(kClonePath));
  EXPECT_EQ(platform.deleted_files.size(), 1u);
}

TEST(CloneFile, AfterTheSaveNeverRemovesTheNewPartHoweverItsPathIsSpelled) {
  for (const std::u16string& spelling :
       {kNewPartPath, std::u16string(u"c:\\a\\\\ZU_P1_0107093005.PRT"),
        std::u16string(u"C:\\A\\.\\Zu_P1_0107093005.prt"),
        std::u16string(u"C:/A//Zu_P1_0107093005.prt")}) {
    MemoryPlatform platform;
    platform.add_file(kNewPartPath, "saved");
    if (spelling != kNewPartPath) platform.add_spelling(spelling, kNewPartPath);
    {
      CloneFile clone(platform, spelling, kNewPartPath);
      clone.remove(NewPart::kSaved);
    }
    EXPECT_TRUE(platform.has_file(kNewPartPath));
    EXPECT_TRUE(platform.deleted_files.empty());
  }
}

// A file call the system refuses: the clone's file is left where it is (a
// refused removal is not tried again), and only the existence test and the
// removal are ever asked for.
TEST(CloneFile, ARefusedExistenceTestOrRemovalLeavesTheFileAndIsNotRetried) {
  for (const char* refused : {"exists", "delete_file"}) {
    SCOPED_TRACE(refused);
    MemoryPlatform platform;
    platform.add_file(kClonePath, "clone");
    platform.faults.fault = {refused, 1, true};
    {
      CloneFile clone(platform, kClonePath, kNewPartPath);
      clone.remove(NewPart::kNotSaved);
    }
    EXPECT_TRUE(platform.faults.fired);
    EXPECT_TRUE(platform.has_file(kClonePath));
    const std::vector<std::string> expected =
        refused == std::string("exists") ? std::vector<std::string>{"exists"}
                                         : std::vector<std::string>{"exists", "delete_file"};
    EXPECT_EQ(platform.faults.calls, expected);
  }
}

// Nothing was saved: a copy written under the new part's own name is the
// clone's, and it must not be left behind.
TEST(CloneFile, BeforeTheSaveACopyUnderTheNewPartsNameGoes) {
  for (const std::u16string& spelling :
       {kNewPartPath, std::u16string(u"C:\\A\\.\\Zu_P1_0107093005.prt")}) {
    MemoryPlatform platform;
    platform.add_file(kNewPartPath, "clone");
    if (spelling != kNewPartPath) platform.add_spelling(spelling, kNewPartPath);
    { CloneFile clone(platform, spelling, kNewPartPath); }
    EXPECT_FALSE(platform.has_file(kNewPartPath));
    EXPECT_EQ(platform.deleted_files.size(), 1u);
  }
}

TEST(CloneFile, AnEmptyOneRemovesNothing) {
  MemoryPlatform platform;
  platform.add_file(kNewPartPath, "saved");
  { CloneFile nothing; }
  { CloneFile failed(platform, u"", kNewPartPath); }
  EXPECT_TRUE(platform.existence_tests.empty());
  EXPECT_TRUE(platform.deleted_files.empty());
}

TEST(OpenCopy, DroppedItClosesTheCopyUnsavedOnceAndTheWorkPartIsCurrent) {
  StrictMock<MockHost> host;
  {
    InSequence in_order;
    EXPECT_CALL(host, part_close(kCopy, CloseScope{1}, CloseMode{1})).WillOnce(Return(0));
    EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  }
  OpenCopy first(host, kCopy, kWorkPart);
  OpenCopy second = std::move(first);
  EXPECT_EQ(second.part(), kCopy);
}

TEST(OpenCopy, AfterTheSaveOnlyThePartItselfIsClosed) {
  StrictMock<MockHost> host;
  InSequence in_order;
  EXPECT_CALL(host, part_close(kCopy, CloseScope{0}, CloseMode{1})).WillOnce(Return(0));
  EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  OpenCopy copy(host, kCopy, kWorkPart);
  copy.close_saved();
}

TEST(OpenCopy, WithoutAPartOnlyTheWorkPartIsMadeCurrent) {
  StrictMock<MockHost> host;
  EXPECT_CALL(host, set_display_part(kWorkPart)).WillOnce(Return(0));
  OpenCopy copy(host, NULL_TAG, kWorkPart);
}

}  // namespace
}  // namespace morvex
