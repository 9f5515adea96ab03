// The file and folder facilities on the real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/make_platform.h"
#include "scratch_folder.h"

namespace morvex {
namespace {

using testing::ScratchFolder;

// Checks a Platform made by make_platform() against real files in a scratch folder. Each test sets
// its scene with ScratchFolder or direct Win32 calls, then asks the platform and compares the
// answer with what is known to be on disk. The tests cover attributes, folder creation, existence,
// deletion, sequential reading, size and file identity. GoogleTest builds a new fixture for each
// test, so tests share neither the folder object nor the platform.
class Win32Files : public ::testing::Test {
 protected:
  // The Windows form of a path inside the scratch folder.
  std::u16string path(const std::u16string& name) { return folder_.windows_path(name); }
  // wchar_t is 16 bits wide on Windows, like char16_t, so the units pass through unconverted. The
  // pointer lives only as long as text: a temporary argument lasts to the end of the full
  // expression, enough for one API call but not for storing.
  const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
  }

  ScratchFolder folder_;
  std::unique_ptr<Platform> platform_ = make_platform();
};

TEST_F(Win32Files, AFolderIsAFolderWhateverElseItsAttributesSay) {
  const std::u16string marked = folder_.windows_path(u"marked");
  ASSERT_TRUE(CreateDirectoryW(wide(marked), nullptr));
  ASSERT_TRUE(SetFileAttributesW(wide(marked), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // Attributes are a bit mask: this folder reports 0x10 | 0x02 | 0x01 = 0x13, so comparing without
  // the mask would fail.
  EXPECT_EQ(platform_->file_attributes(marked) & kFileAttributeDirectory, kFileAttributeDirectory);

  folder_.write(u"plain.prt", "part");
  EXPECT_EQ(
      platform_->file_attributes(folder_.windows_path(u"plain.prt")) & kFileAttributeDirectory, 0u);
  EXPECT_EQ(platform_->file_attributes(folder_.windows_path(u"missing")), kInvalidFileAttributes);
}

TEST_F(Win32Files, CreatesAFolderOnlyWhereItsParentExists) {
  const std::u16string fresh = path(u"fresh");
  EXPECT_TRUE(platform_->create_directory(fresh));
  EXPECT_TRUE(platform_->exists(fresh));
  EXPECT_FALSE(platform_->create_directory(fresh)) << "it exists already";
  // The parent was never made, so the call must fail rather than create both levels.
  EXPECT_FALSE(platform_->create_directory(path(u"missing\\child")));
}

TEST_F(Win32Files, ExistenceIsTestedOnTheNarrowPath) {
  folder_.write(u"item.prt", "part");
  ASSERT_TRUE(CreateDirectoryW(wide(folder_.windows_path(u"sub")), nullptr));
  // A name that Windows-1252 cannot hold reaches the test as "?".
  folder_.write(u"\u4E2D.prt", "part");

  struct Case {
    const char* what;
    std::u16string name;
    bool exists;
  };
  // The last row's file is on disk all the same. Its path turns into one holding "?", which no
  // Windows file name may contain, so the answer is false.
  const Case cases[] = {
      {"a file", u"item.prt", true},
      {"a folder", u"sub", true},
      {"nothing", u"missing.prt", false},
      {"a file whose name the code page cannot hold", u"\u4E2D.prt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform_->exists(path(c.name)), c.exists);
  }
}

TEST_F(Win32Files, DeletesFilesOnly) {
  folder_.write(u"clone.prt", "part");
  ASSERT_TRUE(CreateDirectoryW(wide(folder_.windows_path(u"sub")), nullptr));
  EXPECT_TRUE(platform_->delete_file(folder_.windows_path(u"clone.prt")));
  EXPECT_EQ(platform_->file_attributes(folder_.windows_path(u"clone.prt")), kInvalidFileAttributes);
  EXPECT_FALSE(platform_->delete_file(folder_.windows_path(u"clone.prt")));
  EXPECT_FALSE(platform_->delete_file(folder_.windows_path(u"sub")));
}

TEST_F(Win32Files, ReadsTheBytesAsTheyAreWhileOthersWriteTheFile) {
  // The count must match the literal: 15 + 11 + 6 = 32 bytes. Change both together, as a larger
  // count would read past the literal.
  const std::string bytes = std::string("Version_Start\r\n2.00.0000\r\n\x1A tail", 32);
  folder_.write(u"item.dat", bytes);
  // A browser still holding the download open for writing does not stop us.
  const HANDLE writer =
      CreateFileW(wide(folder_.windows_path(u"item.dat")), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);

  // With a writer's handle open, Windows refuses a new open that does not itself share writing.
  std::unique_ptr<SequentialFile> file = platform_->open_for_reading(path(u"item.dat"));
  ASSERT_TRUE(file);
  std::string read;
  // Deliberately small, so the content takes several reads. With full reads, the piece of bytes 20
  // to 24 ends between the second \r and its \n.
  char piece[5];
  for (;;) {
    const std::optional<std::size_t> got = file->read(piece, sizeof piece);
    ASSERT_TRUE(got);
    // Zero bytes means the end of the file, while an empty optional means failure and has already
    // stopped the test.
    if (*got == 0) break;
    read.append(piece, *got);
  }
  CloseHandle(writer);
  EXPECT_EQ(read, bytes) << "line ends and 0x1A are the reader's business";
}

TEST_F(Win32Files, AnOpenedFileAnswersItsSizeWithoutReading) {
  folder_.write(u"item.dat", "Version_Start\r\n");
  std::unique_ptr<SequentialFile> file = platform_->open_for_reading(path(u"item.dat"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), std::optional<std::uint64_t>(15));

  // Made long by moving its end, so nothing of it is written.
  const std::uint64_t large = (std::uint64_t{64} << 20) + 1;
  const HANDLE writer = CreateFileW(wide(folder_.windows_path(u"large.dat")), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(large);
  // Moving the pointer alone leaves the size at 0; SetEndOfFile then makes the position the size,
  // 67,108,865 bytes.
  EXPECT_TRUE(SetFilePointerEx(writer, end, nullptr, FILE_BEGIN) && SetEndOfFile(writer));
  // This handle shares nothing, so it must be closed before the platform can open the file.
  CloseHandle(writer);
  file = platform_->open_for_reading(path(u"large.dat"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), std::optional<std::uint64_t>(large));
}

TEST_F(Win32Files, OpensNothingThatIsNotAReadableFile) {
  // The folder carries a file's extension, so the name cannot give the answer away.
  ASSERT_TRUE(CreateDirectoryW(wide(folder_.windows_path(u"sub.dat")), nullptr));
  EXPECT_FALSE(platform_->open_for_reading(path(u"sub.dat")));
  EXPECT_FALSE(platform_->open_for_reading(path(u"missing.dat")));
}

TEST_F(Win32Files, TellsOneFileByItsIdentityHoweverItsPathIsSpelled) {
  folder_.write(u"Zu_\u0416\u03A3.prt", "saved");
  folder_.write(u"other.prt", "saved");
  ASSERT_TRUE(CreateDirectoryW(wide(folder_.windows_path(u"sub")), nullptr));
  const std::u16string saved = folder_.windows_path(u"Zu_\u0416\u03A3.prt");
  // Held open for writing by someone else meanwhile, as NX may hold it.
  const HANDLE writer = CreateFileW(wide(saved), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);

  std::u16string slashed = saved;
  for (char16_t& unit : slashed) {
    if (unit == u'\\') unit = u'/';
  }
  const struct {
    const char* what;
    std::u16string other;
    bool same;
  } cases[] = {
      {"the same spelling", saved, true},
      {"letters of another case", folder_.windows_path(u"zU_\u0436\u03C3.PRT"), true},
      {"a doubled separator", folder_.windows_path() + u"\\\\Zu_\u0416\u03A3.prt", true},
      {"a dot segment", folder_.windows_path(u"sub\\..\\.\\Zu_\u0416\u03A3.prt"), true},
      {"slashes", slashed, true},
      {"another file with the same bytes", folder_.windows_path(u"other.prt"), false},
      {"nothing", folder_.windows_path(u"missing.prt"), false},
      {"an empty path", u"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Asked both ways round, so a missing or empty path is tried on either side.
    EXPECT_EQ(platform_->is_same_file(saved, c.other), c.same);
    EXPECT_EQ(platform_->is_same_file(c.other, saved), c.same);
  }
  CloseHandle(writer);
  EXPECT_TRUE(platform_->is_same_file(folder_.windows_path(u"sub"), folder_.windows_path(u"SUB")))
      << "folders have an identity too";
  // A missing file has no identity, so it does not even match itself.
  EXPECT_FALSE(platform_->is_same_file(folder_.windows_path(u"missing.prt"),
                                       folder_.windows_path(u"missing.prt")));
}

}  // namespace
}  // namespace morvex
