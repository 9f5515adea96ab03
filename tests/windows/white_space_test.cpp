// The white-space table against the Windows C library it stands in for.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "common/text.h"

namespace morvex {
namespace {

TEST(Win32WhiteSpace, IsWhatTheWindowsCLibraryClassesAsSpaceForEveryUnit) {
  std::string disagreements;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const bool windows = std::iswspace(static_cast<wint_t>(unit)) != 0;
    if (is_wide_space(static_cast<char16_t>(unit)) != windows) {
      disagreements += " U+" + std::to_string(unit) + (windows ? "(space)" : "(not space)");
    }
  }
  EXPECT_EQ(disagreements, "");
}

}  // namespace
}  // namespace morvex
