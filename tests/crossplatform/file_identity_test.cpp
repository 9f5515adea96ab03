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
      platform->folder_entries(folder.windows_path("sub") + u"\\");
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::u16string>{u"PIN_0107093005.prt", u"inner"}));
  EXPECT_FALSE(platform->folder_entries(folder.windows_path("missing")));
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
    const std::optional<std::string> narrow = platform->to_ansi(folder.windows_path(name));
    EXPECT_TRUE(platform->exists(narrow->c_str())) << name;
  }
  EXPECT_TRUE(platform->delete_file(folder.windows_path("live.prt")));
  EXPECT_TRUE(std::filesystem::exists(folder.path("target.prt")));
}
#endif

}  // namespace
}  // namespace morvex
