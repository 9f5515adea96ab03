/*
 * Checks the platform's file calls against a real temporary folder: attributes, creating,
 * deleting, writing, comparing and reading. Tests usually set up the disk through Linux calls and
 * then ask the platform by Windows path, so a wrong path translation shows up as a wrong answer.
 * The fixture provides item.dat and the folder sub afresh for each test. Some expectations rest on
 * those two, such as the size of item.dat and the list of names left after a failed write.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "common/text.h"
#include "native/wine_paths.h"
#include "platform/linux/console_platform.h"
#include "platform_test_support.h"

namespace morvex {
namespace {

// The file calls take Windows paths on drive Z:, wide or in the code page.
class FileOperations : public ::testing::Test {
 protected:
  // The script is empty because file calls ask the user nothing.
  FileOperations()
      : platform_(std::make_unique<testing::ScriptedLines>(std::deque<std::string>{}),
                  output_.file(), 1252) {
    // Two lines of 9 bytes each; the size test relies on the total of 18.
    folder_.write_file("item.dat", "line one\nline two\n");
    mkdir((folder_ / "sub").c_str(), 0755);
  }

  // The Windows form of a name in the folder.
  std::string windows(const std::string& name) const {
    return wine_paths::to_windows(folder_ / name);
  }
  // An empty name gives the folder with its closing separator. Tests append names with letters
  // outside ASCII to that, since from_ascii is meant for plain ASCII only.
  std::u16string wide(const std::string& name) const { return from_ascii(windows(name)); }

  testing::TempFolder folder_;
  testing::CapturedOutput output_;
  ConsolePlatform platform_;
};

TEST_F(FileOperations, AttributesTellFoldersFilesAndReadOnlyFiles) {
  folder_.write_file("locked.dat", "x");
  // With no write permission left, the file is reported as read-only: 0x21 is the 0x20 of an
  // ordinary file plus the bit 0x01.
  chmod((folder_ / "locked.dat").c_str(), 0444);
  folder_.write_file("a?b", "x");
  const struct {
    std::u16string path;
    std::uint32_t attributes;
  } cases[] = {
      {wide("sub"), kFileAttributeDirectory},
      {wide("item.dat"), 0x20},
      {wide("locked.dat"), 0x21},
      {wide("missing.dat"), kInvalidFileAttributes},
      {wide("a?b"), kInvalidFileAttributes},  // not a Windows name, even if Linux has it
      {u"C:\\Windows", kInvalidFileAttributes},
      {u"", kInvalidFileAttributes},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform_.file_attributes(c.path), c.attributes) << to_utf8(c.path);
  }
}

TEST_F(FileOperations, CreatesAFolderOnlyWhereItsParentIs) {
  EXPECT_TRUE(platform_.create_directory(wide("new")));
  EXPECT_EQ(platform_.file_attributes(wide("new")), kFileAttributeDirectory);
  // A folder already there also gives false, so the result alone does not tell "exists" from
  // "could not be made".
  EXPECT_FALSE(platform_.create_directory(wide("new"))) << "it exists now";
  EXPECT_FALSE(platform_.create_directory(wide("none\\deeper")));
  // The failed call must not leave the missing parent behind as a half-made path.
  EXPECT_FALSE(platform_.exists(wide("none")));
}

TEST_F(FileOperations, ExistsForFilesAndFoldersButNotForWildcards) {
  // The file really exists under this name, so the false below comes from refusing the wildcard
  // and not from finding nothing.
  folder_.write_file("a?b", "x");
  // The name is two bytes for the accented letter on the disk but one byte, 0xE9, in code page
  // 1252; finding it takes a conversion in both steps.
  folder_.write_file("caf\xC3\xA9.prt", "x");  // stored as UTF-8 on Linux
  EXPECT_TRUE(platform_.exists(wide("item.dat")));
  EXPECT_TRUE(platform_.exists(wide("sub")));
  EXPECT_TRUE(platform_.exists(wide("") + u"caf\u00E9.prt")) << "1252 holds the letter";
  EXPECT_FALSE(platform_.exists(wide("missing.dat")));
  EXPECT_FALSE(platform_.exists(wide("a?b")));
  EXPECT_FALSE(platform_.exists(wide("*.dat")));
  EXPECT_FALSE(platform_.exists(u""));
}

// create_directory, exists and open_for_reading take the path as Windows's
// A functions do: in the code page, where a character it cannot hold is a
// "?", which names no file.
TEST_F(FileOperations, PathsInTheCodePageNameNoFileForACharacterItCannotHold) {
  const std::string chinese = "\xE4\xB8\xAD";  // U+4E2D in UTF-8
  folder_.write_file(chinese + ".dat", "x");
  mkdir((folder_ / chinese).c_str(), 0755);
  const std::u16string file = wide("") + u"\u4E2D.dat";
  const std::u16string folder = wide("") + u"\u4E2D";
  // Guards the checks below: if the file could not be found by its wide path either, their
  // failures would prove nothing about the code page.
  ASSERT_NE(platform_.file_attributes(file), kInvalidFileAttributes) << "the W call finds it";
  EXPECT_FALSE(platform_.exists(file));
  EXPECT_EQ(platform_.open_for_reading(file), nullptr);
  // The parent folder exists, so the call can only fail because its name turns into "?" in the
  // code page.
  EXPECT_FALSE(platform_.create_directory(folder + u"\\sub"));
  // Looks at the disk by the Linux name, without the path conversion under test.
  EXPECT_FALSE(std::filesystem::exists(folder_ / (chinese + "/sub")));
}

TEST_F(FileOperations, DeletesFilesOnly) {
  EXPECT_TRUE(platform_.delete_file(wide("item.dat")));
  EXPECT_FALSE(platform_.exists(wide("item.dat")));
  EXPECT_FALSE(platform_.delete_file(wide("item.dat")));
  EXPECT_FALSE(platform_.delete_file(wide("sub")));
  EXPECT_TRUE(platform_.exists(wide("sub")));
}

// A whole file written: made, or an existing one replaced; anything but a
// file there is refused, with the reason, and left as it was.
TEST_F(FileOperations, WritesAWholeFileOrSaysWhyNot) {
  const FileWrite made = platform_.write_file(wide("list.csv"), "a,b\r\n");
  EXPECT_TRUE(made.written) << to_utf8(made.why);
  EXPECT_EQ(folder_.read("list.csv"), "a,b\r\n");
  // An existing file is matched without regard to case. Reading back "c" under the old name shows
  // that the content was replaced whole and no second file made.
  EXPECT_TRUE(platform_.write_file(wide("LIST.csv"), "c").written);  // the same file
  EXPECT_EQ(folder_.read("list.csv"), "c");

  // The link points at item.dat, so a write that followed it would destroy that file; the checks
  // after the loop look for this.
  std::filesystem::create_symlink("item.dat", folder_ / "link.csv");
  const struct {
    const char* name;
    const char16_t* why;
  } refused[] = {
      {"sub", u"a folder of that name is there"},
      {"link.csv", u"something other than a file is there"},
      {"gone/list.csv", u"the folder does not exist"},
      {"item.dat/list.csv", u"the folder does not exist"},
  };
  for (const auto& r : refused) {
    const FileWrite written = platform_.write_file(wide(r.name), "x");
    EXPECT_FALSE(written.written) << r.name;
    EXPECT_EQ(written.why, r.why) << r.name;
  }
  EXPECT_EQ(folder_.read("item.dat"), "line one\nline two\n");
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.csv"));
}

// A file replaced keeps what it held until the new content is all written:
// a write cut short (here by a limit on the file's size, as a full disk
// would) leaves the old list whole and nothing beside it.
TEST_F(FileOperations, AReplacementThatFailsLeavesTheOldFileWhole) {
  folder_.write_file("list.csv", "old list\r\n");
  // A child process takes the size limit, because the limit holds for the whole process and a
  // lowered hard limit cannot be raised again without privileges.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills a process that writes past the limit. Ignored, it lets the
    // write return an error, which is the case to be tested.
    signal(SIGXFSZ, SIG_IGN);
    // At most 64 bytes to a file: the 4096 bytes of the new content cannot fit.
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    const FileWrite written = platform_.write_file(wide("list.csv"), std::string(4096, 'x'));
    // Leaves without running destructors or exit handlers, so the child does not tear down the
    // fixture it shares with the parent. Status 0 means that the write was reported as failed, as
    // it should be.
    _exit(written.written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was said to be done";
  EXPECT_EQ(folder_.read("list.csv"), "old list\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before the comparison, which
  // would show any temporary file left behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"item.dat", "list.csv", "sub"}));
}

TEST_F(FileOperations, TellsOneFileByItsIdentityHoweverItsPathIsSpelled) {
  // The same bytes as item.dat, so comparing contents would wrongly call the two one file.
  folder_.write_file("other.dat", "line one\nline two\n");
  ASSERT_EQ(link((folder_ / "item.dat").c_str(), (folder_ / "hard.dat").c_str()), 0);
  ASSERT_EQ(symlink("item.dat", (folder_ / "soft.dat").c_str()), 0);
  const std::u16string item = wide("item.dat");
  const struct {
    const char* what;
    std::u16string other;
    bool same;
  } cases[] = {
      {"the same spelling", item, true},
      {"a doubled separator", wide("") + u"\\item.dat", true},
      {"a dot segment", wide("sub") + u"\\..\\item.dat", true},
      {"slashes", u"Z:" + from_ascii(folder_ / "item.dat"), true},
      {"a hard link", wide("hard.dat"), true},
      {"a symbolic link", wide("soft.dat"), true},
      {"another file with the same bytes", wide("other.dat"), false},
      {"a name that differs in case", wide("ITEM.dat"), true},  // as Windows finds it
      {"nothing", wide("missing.dat"), false},
      {"another drive", u"C:\\item.dat", false},
      {"an empty path", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Asked in both orders, since the answer must not depend on which path comes first.
    EXPECT_EQ(platform_.is_same_file(item, c.other), c.same);
    EXPECT_EQ(platform_.is_same_file(c.other, item), c.same);
  }
  // Equal spelling is not enough: without a file there is no identity to compare.
  EXPECT_FALSE(platform_.is_same_file(wide("missing.dat"), wide("missing.dat")));
}

TEST_F(FileOperations, ReadsAFileBackInPieces) {
  std::unique_ptr<SequentialFile> file = platform_.open_for_reading(wide("item.dat"));
  ASSERT_NE(file, nullptr);
  std::string content;
  // Smaller than the file, so its 18 bytes take at least five reads and the pieces must join
  // without loss or repetition.
  char buffer[4];
  for (;;) {
    const std::optional<std::size_t> got = file->read(buffer, sizeof buffer);
    ASSERT_TRUE(got.has_value());
    // Zero bytes mark the end of the file; an empty optional would mean a failed read, which the
    // line above rules out.
    if (*got == 0) break;
    content.append(buffer, *got);
  }
  EXPECT_EQ(content, "line one\nline two\n");
}

TEST_F(FileOperations, AnOpenedFileAnswersItsSizeWithoutReading) {
  std::unique_ptr<SequentialFile> file = platform_.open_for_reading(wide("item.dat"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), std::optional<std::uint64_t>(18));
  // Sparse: nothing of it is written.
  const std::uint64_t large = (std::uint64_t{64} << 20) + 1;
  // Grown from empty to 64 MiB and one byte, 67108865, a size that a answer taken from the content
  // would have to read through.
  folder_.write_file("large.dat", "");
  std::filesystem::resize_file(folder_ / "large.dat", large);
  file = platform_.open_for_reading(wide("large.dat"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), std::optional<std::uint64_t>(large));
}

TEST_F(FileOperations, OpensNothingButRegularFiles) {
  // A plain open of a pipe for reading waits for a writer, and none ever comes here, so the test
  // would hang instead of failing.
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(platform_.open_for_reading(wide("sub")), nullptr);
  EXPECT_EQ(platform_.open_for_reading(wide("pipe")), nullptr) << "must not block";
  EXPECT_EQ(platform_.open_for_reading(wide("missing.dat")), nullptr);
  EXPECT_EQ(platform_.open_for_reading(u"C:\\item.dat"), nullptr);
}

}  // namespace
}  // namespace morvex
