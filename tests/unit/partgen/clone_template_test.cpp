#include "partgen/clone_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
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
  // Scripts one clone operation in its exact order; the host's clone
  // writes `written` (paths) and answers `answer`. (The naming-failures
  // record behind the answer is NxOpenHost's: nx_open_host_test.)
  void expect_clone(int rule_failures, int answer, const std::u16string& folder = kFolder,
                    std::vector<std::u16string> written = {kClonePath}) {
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
    EXPECT_CALL(host, clone_perform()).WillOnce(Invoke([this, answer, written] {
      for (const std::u16string& path : written) platform.add_file(path, "the host's copy");
      return answer;
    }));
    EXPECT_CALL(host, clone_terminate());
  }
  std::u16string clone(ImportFiles& files, const std::u16string& folder = kFolder) {
    PartNaming naming;
    naming.template_path = kTemplate;
    naming.template_base = u"PLATE";
    naming.clone_suffix = kSuffix;
    naming.assembly_dir = folder;
    naming.new_part_path = kFolder + u"\\Zu_P1_0107093005.prt";
    return clone_template(host, platform, naming, files);
  }
  std::u16string clone(const std::u16string& folder = kFolder) {
    ImportFiles files(platform);
    return clone(files, folder);
  }

  StrictMock<MockHost> host;
  MemoryPlatform platform;
  bool folder_settled_before_directory = false;
};

struct OutcomeCase {
  int rule_failures;
  int answer;
  bool succeeds;
};

TEST_F(CloneTemplate, OnlyThePerformAnswerDecidesTheOutcome) {
  const OutcomeCase cases[] = {
      {0, 0, true}, {2, 0, true}, {0, 1, false}, {3, 2, false}, {0, -1, false},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rule " << c.rule_failures << ", answer " << c.answer);
    platform = MemoryPlatform();
    platform.add_directory(kFolder);
    expect_clone(c.rule_failures, c.answer);
    EXPECT_EQ(clone(), c.succeeds ? kClonePath : std::u16string());
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(platform.created_directories.empty());
}

TEST_F(CloneTemplate, AFolderWithFurtherAttributeBitsIsLeftAlone) {
  platform.add_directory(kFolder);
  platform.extra_directory_attributes = 0x01 | 0x02 | 0x20 | 0x800;  // read-only, hidden, ...
  expect_clone(0, 0);
  EXPECT_EQ(clone(), kClonePath);
  EXPECT_TRUE(platform.created_directories.empty());
  EXPECT_TRUE(platform.message_boxes.empty());
}

TEST_F(CloneTemplate, AMissingFolderIsCreatedSilently) {
  platform.add_directory(u"C:\\Dozo");
  expect_clone(0, 0);
  EXPECT_EQ(clone(), kClonePath);
  EXPECT_EQ(platform.created_directories, std::vector<std::u16string>{kFolder});
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(folder_settled_before_directory);
}

TEST_F(CloneTemplate, AFileInPlaceOfTheFolderIsNoFolder) {
  platform.add_directory(u"C:\\Dozo");
  platform.add_file(u"C:\\Dozo\\A01", "not a folder");
  expect_clone(0, 1, kFolder, {});
  EXPECT_EQ(clone(), u"");
  EXPECT_EQ(platform.message_boxes,
            std::vector<std::u16string>{u"Cannot create:C:\\Dozo\\A01\\directory."});
}

TEST_F(CloneTemplate, AFolderThatCannotBeMadeIsReportedOnceAndTheCloneStillTried) {
  expect_clone(0, 1, kFolder, {});  // the parent C:\Dozo is missing too
  EXPECT_EQ(clone(), u"");
  EXPECT_EQ(platform.message_boxes,
            std::vector<std::u16string>{u"Cannot create:C:\\Dozo\\A01\\directory."});
  EXPECT_TRUE(folder_settled_before_directory);
}

// The host writes into the folder as given; the composed path is trimmed,
// and only a file of the clone's under it may be opened.
TEST_F(CloneTemplate, TheComposedPathIsTrimmed) {
  const std::u16string folder = u" \tC:\\Dozo\\A01\\";
  platform.add_directory(folder);
  platform.add_directory(kFolder);
  expect_clone(0, 0, folder, {folder + u"\\PLATE_0107093005.prt"});
  EXPECT_EQ(clone(folder), u"");
}

// Whatever stands under the copy's name (a designer's part, a folder) is
// not the import's: the host is not asked to clone onto it at all.
TEST_F(CloneTemplate, ACopyNameTakenIsToldAsAFailedCloneWithoutCloning) {
  platform.add_directory(kFolder);
  platform.add_file(kClonePath, "someone else's");
  const std::optional<FileIdentity> theirs = platform.file_identity(kClonePath);
  EXPECT_EQ(clone(), u"");
  EXPECT_EQ(platform.file_identity(kClonePath), theirs);

  platform = MemoryPlatform();
  platform.add_directory(kFolder);
  platform.add_directory(kClonePath);
  EXPECT_EQ(clone(), u"");
}

// A clone the host answered done is still no copy of ours unless a file
// appeared under the copy's name: the template's copy may have been
// named otherwise.
TEST_F(CloneTemplate, ADoneCloneWithoutItsCopyIsAFailedOne) {
  platform.add_directory(kFolder);
  expect_clone(0, 0, kFolder, {kFolder + u"\\PLATE.prt_0107093005"});
  EXPECT_EQ(clone(), u"");
}

// What the clone wrote is the import's, even when it failed: it goes when
// the import ends; what stood there before stays, suffix or not.
TEST_F(CloneTemplate, WhatAFailedCloneWroteGoesAndNothingElse) {
  const std::u16string before = kFolder + u"BOLT_0107093005.prt";
  const std::u16string component = kFolder + u"NUT_0107093005.prt";
  const std::u16string unrelated = kFolder + u"notes.txt";
  platform.add_directory(kFolder);
  platform.add_file(before, "a designer's part");
  expect_clone(0, 1, kFolder, {kClonePath, component, unrelated});
  {
    ImportFiles files(platform);
    EXPECT_EQ(clone(files), u"");
  }
  EXPECT_FALSE(platform.has_file(kClonePath));
  EXPECT_FALSE(platform.has_file(component));
  EXPECT_TRUE(platform.has_file(before));
  EXPECT_TRUE(platform.has_file(unrelated));
}

TEST_F(CloneTemplate, AFolderThatCannotBeListedIsNotClonedInto) {
  platform.add_directory(kFolder);
  platform.faults.fault = {"folder_entries", 1, true};
  {
    InSequence in_order;
    EXPECT_CALL(host, clone_initialise(_));
    EXPECT_CALL(host, clone_add_assembly(_));
    EXPECT_CALL(host, clone_set_def_action(_));
    EXPECT_CALL(host, clone_set_def_naming(_));
    EXPECT_CALL(host, clone_set_name_rule(_, _, _)).WillOnce(Return(0));
    EXPECT_CALL(host, clone_terminate());
  }
  EXPECT_EQ(clone(), u"");
}

}  // namespace
}  // namespace morvex
