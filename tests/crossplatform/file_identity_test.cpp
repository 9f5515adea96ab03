// What the import's record of its own files asks of the system: the
// identity of what stands under a name, a link not followed, and the names
// in a folder. Either flavour, on the real file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/make_platform.h"
#include "scratch_folder.h"

namespace morvex {
namespace {

using testing::ScratchFolder;

TEST(FileIdentity, OneFileHasOneIdentityHoweverItIsSpelledAndAnotherFileAnother) {
  ScratchFolder folder;
  const std::unique_ptr<Platform> platform = make_platform();
  folder.write("sub/a.prt", "a");
  folder.write("sub/b.prt", "b");
  const std::optional<FileIdentity> a = platform->file_identity(folder.windows_path("sub/a.prt"));
  ASSERT_TRUE(a);
  EXPECT_EQ(platform->file_identity(folder.windows_path("sub") + u"\\.\\\\a.prt"), a);
  EXPECT_NE(platform->file_identity(folder.windows_path("sub/b.prt")), a);
  EXPECT_TRUE(platform->file_identity(folder.windows_path("sub")));
  EXPECT_FALSE(platform->file_identity(folder.windows_path("sub/missing.prt")));
}

TEST(FolderEntries, NamesEveryEntryOnceWithoutTheDotEntries) {
  ScratchFolder folder;
  const std::unique_ptr<Platform> platform = make_platform();
  folder.write("sub/PIN_0107093005.prt", "copy");
  folder.write("sub/inner/x.prt", "deeper");
  std::optional<std::vector<std::u16string>> names =
      platform->folder_entries(folder.windows_path("sub") + u"\\", u"");
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::u16string>{u"PIN_0107093005.prt", u"inner"}));
  EXPECT_FALSE(platform->folder_entries(folder.windows_path("missing"), u""));
}

// The names whose stem ends with a text, as the import asks for those with
// its clone's suffix: asked of the system where it can answer, so judged
// here against the names it must give.
TEST(FolderEntries, TheNamesWhoseStemEndsWithATextLetterCaseIgnored) {
  ScratchFolder folder;
  const std::unique_ptr<Platform> platform = make_platform();
  for (const char* name :
       {"PIN_0107093005.prt", "plate_0107093005.PRT", "Zu_A_0107093005", "Zu_A_0107093005.prt.bak",
        "x_0107093005.prt.prt", "_0107093005", ".0107093005", "PIN_0107093006.prt",
        "PIN_0107093005x.prt", "\xD0\x96_0107093005.prt", "a_5.prt", "b_A5.prt"}) {
    folder.write(std::filesystem::u8path(std::string("sub/") + name), "x");
  }
  folder.write("sub/dir_0107093005/x.prt", "a folder");
  folder.write("empty/a.prt", "x");
  const struct {
    const char16_t* ending;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"_0107093005",
       {u"PIN_0107093005.prt", u"plate_0107093005.PRT", u"Zu_A_0107093005", u"_0107093005",
        u"\u0416_0107093005.prt", u"dir_0107093005"}},
      // Shorter than the system's index of names' ends, and letter case.
      {u"_a5", {u"b_A5.prt"}},
      {u"5",
       {u"a_5.prt", u"b_A5.prt", u"_0107093005", u".0107093005", u"PIN_0107093005.prt",
        u"plate_0107093005.PRT", u"Zu_A_0107093005", u"\u0416_0107093005.prt", u"dir_0107093005"}},
      {u"\u0436_0107093005", {u"\u0416_0107093005.prt"}},
      {u"_0107093007", {}},
      // What a pattern of the system would take as its own.
      {u"*", {}},
      {u"?_5", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.ending));
    std::optional<std::vector<std::u16string>> names =
        platform->folder_entries(folder.windows_path("sub"), c.ending);
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    std::vector<std::u16string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(*names, expected);
  }
  const std::optional<std::vector<std::u16string>> none =
      platform->folder_entries(folder.windows_path("empty"), u"_0107093005");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(platform->folder_entries(folder.windows_path("missing"), u"_0107093005"));
}

// A file written again holds only the new content, with nothing left
// beside it from the writing.
TEST(FileWrites, AFileWrittenAgainHoldsTheNewContentAndNothingBesideIt) {
  ScratchFolder folder;
  const std::unique_ptr<Platform> platform = make_platform();
  folder.write("lists/keep.txt", "other");
  const std::u16string list = folder.windows_path("lists") + u"\\mould_order.csv";
  for (const char* content : {"first,list\r\n", "second\r\n", ""}) {
    const FileWrite written = platform->write_file(list, content);
    EXPECT_TRUE(written.written) << to_utf8(written.why);
    EXPECT_EQ(folder.read("lists/mould_order.csv"), content);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.root() / "lists")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keep.txt", "mould_order.csv"}));
}

#ifndef _WIN32
// A link is something standing under its name, even when what it points to
// is gone; its identity is its own, not its target's.
TEST(FileIdentity, ALinkIsItselfAndTakesItsName) {
  ScratchFolder folder;
  const std::unique_ptr<Platform> platform = make_platform();
  folder.write("target.prt", "t");
  std::filesystem::create_symlink(folder.path("target.prt"), folder.path("live.prt"));
  std::filesystem::create_symlink(folder.path("gone.prt"), folder.path("dangling.prt"));
  const std::optional<FileIdentity> target =
      platform->file_identity(folder.windows_path("target.prt"));
  const std::optional<FileIdentity> live = platform->file_identity(folder.windows_path("live.prt"));
  ASSERT_TRUE(target && live);
  EXPECT_NE(*live, *target);
  EXPECT_TRUE(platform->file_identity(folder.windows_path("dangling.prt")));
  for (const char* name : {"live.prt", "dangling.prt"}) {
    EXPECT_TRUE(platform->exists(folder.windows_path(name))) << name;
  }
  EXPECT_TRUE(platform->delete_file(folder.windows_path("live.prt")));
  EXPECT_TRUE(std::filesystem::exists(folder.path("target.prt")));
}
#endif

}  // namespace
}  // namespace morvex
