#include "partgen/clone_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MemoryPlatform;
using morvex::testing::MockHost;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::StrictMock;

const std::u16string kTemplate = u"D:\\Dl\\Tpl\\PLATE.prt";
const std::u16string kSuffix = u"_0107093005";
const std::u16string kFolder = u"C:\\Dozo\\A01\\";
const std::u16string kClonePath = u"C:\\Dozo\\A01\\\\PLATE_0107093005.prt";

class CloneTemplate : public ::testing::Test {
 protected:
  // Scripts one clone operation in its exact order. (The naming-failures
  // record behind the counts is NxOpenHost's: nx_open_host_test.)
  void expect_clone(int rule_failures, int perform_failures,
                    const std::u16string& folder = kFolder) {
    InSequence in_order;
    EXPECT_CALL(host, clone_initialise(CloneOperationClass{0}));
    EXPECT_CALL(host, clone_add_assembly(kTemplate));
    EXPECT_CALL(host, clone_set_def_action(CloneAction{0}));
    EXPECT_CALL(host, clone_set_def_naming(CloneNaming{2}));
    EXPECT_CALL(host, clone_set_name_rule(NameRuleType{1}, std::u16string(), kSuffix))
        .WillOnce(Return(rule_failures));
    // The folder is settled before the host is told to write into it.
    EXPECT_CALL(host, clone_set_def_directory(folder)).WillOnce(Invoke([this](auto&) {
      folder_settled_before_directory =
          platform.file_attributes(kFolder) != kInvalidFileAttributes ||
          !platform.message_boxes.empty();
    }));
    EXPECT_CALL(host, clone_perform()).WillOnce(Return(perform_failures));
    EXPECT_CALL(host, clone_terminate());
  }
  CloneFile clone(const std::u16string& folder = kFolder) {
    PartNaming naming;
    naming.template_path = kTemplate;
    naming.template_base = u"PLATE";
    naming.clone_suffix = kSuffix;
    naming.assembly_dir = folder;
    naming.new_part_path = kFolder + u"\\Zu_P1_0107093005.prt";
    return clone_template(host, platform, naming);
  }

  StrictMock<MockHost> host;
  MemoryPlatform platform;
  bool folder_settled_before_directory = false;
};

struct OutcomeCase {
  int rule_failures;
  int perform_failures;
  bool succeeds;
};

TEST_F(CloneTemplate, OnlyThePerformCountDecidesTheOutcome) {
  const OutcomeCase cases[] = {
      {0, 0, true}, {2, 0, true}, {0, -1, true}, {0, 1, false}, {3, 2, false},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rule " << c.rule_failures << ", perform " << c.perform_failures);
    platform.add_directory(kFolder);
    expect_clone(c.rule_failures, c.perform_failures);
    EXPECT_EQ(clone().path(), c.succeeds ? kClonePath : std::u16string());
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(platform.created_directories.empty());
}

TEST_F(CloneTemplate, AFolderWithFurtherAttributeBitsIsLeftAlone) {
  platform.add_directory(kFolder);
  platform.extra_directory_attributes = 0x01 | 0x02 | 0x20 | 0x800;  // read-only, hidden, ...
  expect_clone(0, 0);
  EXPECT_EQ(clone().path(), kClonePath);
  EXPECT_TRUE(platform.created_directories.empty());
  EXPECT_TRUE(platform.message_boxes.empty());
}

TEST_F(CloneTemplate, AMissingFolderIsCreatedSilently) {
  platform.add_directory(u"C:\\Dozo");
  expect_clone(0, 0);
  EXPECT_EQ(clone().path(), kClonePath);
  EXPECT_EQ(platform.created_directories, std::vector<std::u16string>{kFolder});
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(folder_settled_before_directory);
}

TEST_F(CloneTemplate, AFileInPlaceOfTheFolderIsNoFolder) {
  platform.add_directory(u"C:\\Dozo");
  platform.add_file(u"C:\\Dozo\\A01", "not a folder");
  expect_clone(0, 1);
  EXPECT_EQ(clone().path(), u"");
  EXPECT_EQ(platform.message_boxes,
            std::vector<std::u16string>{u"Cannot create:C:\\Dozo\\A01\\directory."});
}

TEST_F(CloneTemplate, AFolderThatCannotBeMadeIsReportedOnceAndTheCloneStillTried) {
  expect_clone(0, 0);  // the parent C:\Dozo is missing too
  EXPECT_EQ(clone().path(), kClonePath);
  EXPECT_EQ(platform.message_boxes,
            std::vector<std::u16string>{u"Cannot create:C:\\Dozo\\A01\\directory."});
  EXPECT_TRUE(folder_settled_before_directory);
}

TEST_F(CloneTemplate, TheComposedPathIsTrimmed) {
  const std::u16string folder = u" \tC:\\Dozo\\A01\\";
  platform.add_directory(folder);
  expect_clone(0, 0, folder);
  EXPECT_EQ(clone(folder).path(), kClonePath);
}

}  // namespace
}  // namespace morvex

namespace morvex {
namespace {

TEST_F(CloneTemplate, TheCopyGoesWithItsOwnerAndAFailedCloneRemovesNothing) {
  platform.add_directory(kFolder);
  platform.add_file(kClonePath, "the host's copy");
  expect_clone(0, 0);
  {
    const CloneFile copy = clone();
    EXPECT_TRUE(platform.has_file(kClonePath));
  }
  EXPECT_FALSE(platform.has_file(kClonePath));
  ::testing::Mock::VerifyAndClearExpectations(&host);

  // The host refused to write over a file of that name: it is not ours.
  platform.add_file(kClonePath, "someone else's");
  expect_clone(0, 1);
  EXPECT_EQ(clone().path(), u"");
  EXPECT_TRUE(platform.has_file(kClonePath));
}

}  // namespace
}  // namespace morvex
