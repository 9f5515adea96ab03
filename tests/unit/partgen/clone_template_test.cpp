#include "partgen/clone_template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MemoryPlatform;
using morvex::testing::MockHost;
using ::testing::_;
using ::testing::Invoke;
using ::testing::StrictMock;

const std::u16string kTemplate = u"D:\\Dl\\Tpl\\PLATE.prt";
const std::u16string kSuffix = u"_0107093005";
const std::u16string kFolder = u"C:\\Dozo\\A01\\";
const std::u16string kClonePath = u"C:\\Dozo\\A01\\\\PLATE_0107093005.prt";

MATCHER_P3(Clones, part_path, name_suffix, directory, "") {
  return arg.part_path == part_path && arg.name_suffix == name_suffix && arg.directory == directory;
}

class CloneTemplate : public ::testing::Test {
 protected:
  // Scripts the clone: the host runs the step where it would, then its
  // clone writes `written` (paths) and works or not. (The NX calls behind
  // it are NxOpenHost's: nx_open_host_test.)
  void expect_clone(bool works, const std::u16string& folder = kFolder,
                    std::vector<std::u16string> written = {kClonePath}) {
    EXPECT_CALL(host, clone(Clones(kTemplate, kSuffix, folder), _))
        .WillOnce(Invoke([this, works, written](const CloneRequest&, CloneStep& step) {
          if (!step.before_directory()) return false;
          // The folder is settled before the host is told to write into it.
          folder_settled_before_directory =
              platform.file_attributes(kFolder) != kInvalidFileAttributes ||
              !platform.message_boxes.empty();
          for (const std::u16string& path : written) platform.add_file(path, "the host's copy");
          return works;
        }));
  }
  // The copy's path, or empty text when there is no copy (the driver's
  // test tells the failures apart).
  std::u16string clone(ImportFiles& files, const std::u16string& folder = kFolder) {
    PartNaming naming;
    naming.template_path = kTemplate;
    naming.template_base = u"PLATE";
    naming.clone_suffix = kSuffix;
    naming.assembly_dir = folder;
    naming.new_part_path = kFolder + u"\\Zu_P1_0107093005.prt";
    const Outcome<std::u16string> cloned = clone_template(host, platform, naming, files);
    return cloned ? *cloned : std::u16string();
  }
  std::u16string clone(const std::u16string& folder = kFolder) {
    ImportFiles files(platform);
    return clone(files, folder);
  }

  StrictMock<MockHost> host;
  MemoryPlatform platform;
  bool folder_settled_before_directory = false;
};

TEST_F(CloneTemplate, TheClonesAnswerDecidesTheOutcome) {
  for (const bool works : {true, false}) {
    SCOPED_TRACE(works);
    platform = MemoryPlatform();
    platform.add_directory(kFolder);
    expect_clone(works);
    EXPECT_EQ(clone(), works ? kClonePath : std::u16string());
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(platform.created_directories.empty());
}

TEST_F(CloneTemplate, AFolderWithFurtherAttributeBitsIsLeftAlone) {
  platform.add_directory(kFolder);
  platform.extra_directory_attributes = 0x01 | 0x02 | 0x20 | 0x800;  // read-only, hidden, ...
  expect_clone(true);
  EXPECT_EQ(clone(), kClonePath);
  EXPECT_TRUE(platform.created_directories.empty());
  EXPECT_TRUE(platform.message_boxes.empty());
}

TEST_F(CloneTemplate, AMissingFolderIsCreatedSilently) {
  platform.add_directory(u"C:\\Dozo");
  expect_clone(true);
  EXPECT_EQ(clone(), kClonePath);
  EXPECT_EQ(platform.created_directories, std::vector<std::u16string>{kFolder});
  EXPECT_TRUE(platform.message_boxes.empty());
  EXPECT_TRUE(folder_settled_before_directory);
}

TEST_F(CloneTemplate, AFileInPlaceOfTheFolderIsNoFolder) {
  platform.add_directory(u"C:\\Dozo");
  platform.add_file(u"C:\\Dozo\\A01", "not a folder");
  expect_clone(false, kFolder, {});
  EXPECT_EQ(clone(), u"");
  EXPECT_EQ(platform.message_boxes,
            std::vector<std::u16string>{u"Cannot create:C:\\Dozo\\A01\\directory."});
}

TEST_F(CloneTemplate, AFolderThatCannotBeMadeIsReportedOnceAndTheCloneStillTried) {
  expect_clone(false, kFolder, {});  // the parent C:\Dozo is missing too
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
  expect_clone(true, folder, {folder + u"\\PLATE_0107093005.prt"});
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
  expect_clone(true, kFolder, {kFolder + u"\\PLATE.prt_0107093005"});
  EXPECT_EQ(clone(), u"");
}

// After a failed clone nothing is the import's: what it wrote cannot be
// told from what another writer put there meanwhile (the copy's own name
// included), so everything stays.
TEST_F(CloneTemplate, AFailedCloneRemovesNothing) {
  const std::u16string component = kFolder + u"NUT_0107093005.prt";
  platform.add_directory(kFolder);
  expect_clone(false, kFolder, {kClonePath, component});
  {
    ImportFiles files(platform);
    EXPECT_EQ(clone(files), u"");
  }
  EXPECT_TRUE(platform.has_file(kClonePath));
  EXPECT_TRUE(platform.has_file(component));
}

// Only the names the clone was asked to write are its own: a colleague's
// part under another name with the same suffix, made while the clone ran,
// stays when the import ends without a part; so does what stood before.
TEST_F(CloneTemplate, OnlyTheNamesTheCloneWasAskedToWriteAreItsOwn) {
  const std::u16string before = kFolder + u"BOLT_0107093005.prt";
  const std::u16string colleagues = kFolder + u"PIN_0107093005.prt";
  const std::u16string component = kFolder + u"NUT_0107093005.prt";
  platform.add_directory(kFolder);
  platform.add_file(before, "a designer's part");
  expect_clone(true, kFolder, {kClonePath, colleagues, component});
  {
    ImportFiles files(platform);
    EXPECT_EQ(clone(files), kClonePath);
    // The session names the component copy the copy loaded, and what stood
    // before under a name with the suffix.
    files.record_component_copies(
        {kClonePath, component, before, u"C:\\Other\\NUT_0107093005.prt"});
  }
  EXPECT_FALSE(platform.has_file(kClonePath));
  EXPECT_FALSE(platform.has_file(component));
  EXPECT_TRUE(platform.has_file(colleagues));
  EXPECT_TRUE(platform.has_file(before));
}

// The folder's size costs one listing: no entry of it is examined.
TEST_F(CloneTemplate, TheFolderIsListedOnceAndNoEntryOfItExamined) {
  platform.add_directory(kFolder);
  for (int k = 0; k < 50; ++k) {
    platform.add_file(kFolder + u"part" + from_ascii(std::to_string(k)) + u".prt", "a part");
  }
  expect_clone(true);
  {
    ImportFiles files(platform);
    EXPECT_EQ(clone(files), kClonePath);
  }
  const auto count = [&](const char* call) {
    return std::count(platform.faults.calls.begin(), platform.faults.calls.end(), call);
  };
  EXPECT_EQ(count("folder_entries"), 1);
  EXPECT_LE(count("file_identity"), 4);
}

TEST_F(CloneTemplate, AFolderThatCannotBeListedIsNotClonedInto) {
  platform.add_directory(kFolder);
  platform.faults.fault = {"folder_entries", 1, true};
  std::optional<bool> step_answer;
  EXPECT_CALL(host, clone(_, _)).WillOnce(Invoke([&](const CloneRequest&, CloneStep& step) {
    step_answer = step.before_directory();
    return false;
  }));
  EXPECT_EQ(clone(), u"");
  EXPECT_EQ(step_answer, false);
}

}  // namespace
}  // namespace morvex
