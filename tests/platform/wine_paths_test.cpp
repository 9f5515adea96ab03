/*
 * Checks the mapping between Windows and native paths in both directions. Drive Z: stands for the
 * native root, slashes are swapped and repeated ones collapse, while other drives and the empty
 * path have no native form.
 */
#include "native/wine_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

namespace morvex::wine_paths {
namespace {

struct NativeCase {
  const char* windows;
  std::optional<std::string> native;
};

TEST(WinePaths, MapsWindowsPathsToNative) {
  const NativeCase cases[] = {
      {R"(Z:\home\me\item.dat)", "/home/me/item.dat"},
      {R"(z:\home\me)", "/home/me"},
      {R"(\home\me)", "/home/me"},
      {R"(Z:\\home\\\me\\)", "/home/me/"},
      {R"(Z:\)", "/"},
      {"Z:", "/"},
      {R"(C:\home\me)", std::nullopt},
      {R"(d:\x)", std::nullopt},
      {R"(cat\item.dat)", "cat/item.dat"},
      {"/home/me/item.dat", "/home/me/item.dat"},
      {"", std::nullopt},
  };
  for (const NativeCase& c : cases) {
    EXPECT_EQ(to_native(c.windows), c.native) << c.windows;
  }
}

TEST(WinePaths, MapsNativePathsToDriveZ) {
  EXPECT_EQ(to_windows("/home/me/item.dat"), R"(Z:\home\me\item.dat)");
  EXPECT_EQ(to_windows("//home//me"), R"(Z:\home\me)");
  EXPECT_EQ(to_windows("/"), R"(Z:\)");

  // A relative path comes back absolute, resolved against the current folder, so the expected text
  // is built from getcwd.
  char buffer[PATH_MAX];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  std::string expected = "Z:";
  for (const char* c = buffer; *c != '\0'; ++c) expected.push_back(*c == '/' ? '\\' : *c);
  if (expected.back() != '\\') expected.push_back('\\');
  EXPECT_EQ(to_windows("cat/item.dat"), expected + R"(cat\item.dat)");
}

TEST(WinePaths, RoundTripsAbsolutePaths) {
  for (const char* native : {"/tmp/a b/ü.dat", "/x"}) {
    EXPECT_EQ(to_native(to_windows(native)), native);
  }
}

}  // namespace
}  // namespace morvex::wine_paths
