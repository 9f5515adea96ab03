/*
 * Checks that select_download_file shows one open-file dialog with fixed settings and returns its
 * answer unchanged, be it a path or nothing.
 */
#include "download/select_download_file.h"

#include <gtest/gtest.h>

#include "memory_platform.h"

namespace morvex {
namespace {

using testing::MemoryPlatform;

TEST(SelectDownloadFile, ShowsTheDatDialogAndAnswersItsPath) {
  const std::optional<std::u16string> answers[] = {u"C:\\Cat\\item.dat", std::nullopt};
  for (const auto& answer : answers) {
    MemoryPlatform platform;
    // Queued before the call, because the dialog takes its answer from this list.
    platform.file_dialog_answers.push_back(answer);
    EXPECT_EQ(select_download_file(platform), answer);
    // Asserted, not just expected, since the next line refers to the first entry.
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    const OpenFileDialogSettings& shown = platform.file_dialogs[0];
    EXPECT_EQ(shown.title, u"Please Select Download dat file");
    ASSERT_EQ(shown.filters.size(), 2u);
    EXPECT_EQ(shown.filters[0].description, u"Excel Files (*.dat)");
    EXPECT_EQ(shown.filters[0].pattern, u"*.dat");
    EXPECT_EQ(shown.filters[1].description, u"All Files (*.*)");
    EXPECT_EQ(shown.filters[1].pattern, u"*.*");
    EXPECT_EQ(shown.default_extension, u"dat");
    EXPECT_EQ(shown.initial_name, u"");
    EXPECT_EQ(shown.flags, 0x1001u);
  }
}

}  // namespace
}  // namespace morvex
