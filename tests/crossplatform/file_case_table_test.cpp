// Files are found under any letter case of their names, one table for both
// flavours: on Windows the system finds them, and the Linux flavour must
// find the same files on a disk that tells the cases apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/text.h"
#include "platform/make_platform.h"
#include "scratch_folder.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

class FileCase : public ::testing::Test {
 protected:
  FileCase() : folder_("morvex-case"), platform_(make_platform()) {
    folder_.write(fs::path(u"Mould/ejector_pin.prt"), "pin");
    folder_.write(fs::path(u"Mould/\u0414\u0435\u0442\u0430\u043B\u044C.prt"), "cyrillic");
    folder_.write(fs::path(u"Mould/\uFF21\uFF22.prt"), "full-width");
  }
  std::u16string wide(const std::u16string& relative) const {
    return folder_.windows_path(fs::path(relative));
  }
  bool is_file(const std::u16string& relative) const {
    return names_file(platform_->file_attributes(wide(relative)));
  }
  std::string read(const std::u16string& relative) const {
    std::unique_ptr<SequentialFile> file = platform_->open_for_reading(wide(relative));
    if (!file) return "(not opened)";
    char buffer[64] = {};
    const std::optional<std::size_t> got = file->read(buffer, sizeof buffer);
    return got ? std::string(buffer, *got) : "(not read)";
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<Platform> platform_;
};

TEST_F(FileCase, EveryCallFindsTheFileWhateverTheCaseOfItsName) {
  const struct {
    const char* what;
    std::u16string spelled;
    std::u16string file;
  } cases[] = {
      {"the file's own spelling", u"Mould\\ejector_pin.prt", u"Mould\\ejector_pin.prt"},
      {"the name in other case", u"Mould\\Ejector_Pin.PRT", u"Mould\\ejector_pin.prt"},
      {"the folder in other case", u"MOULD\\ejector_pin.prt", u"Mould\\ejector_pin.prt"},
      {"Cyrillic", u"mould\\\u0434\u0415\u0422\u0410\u041B\u042C.prt",
       u"Mould\\\u0414\u0435\u0442\u0430\u043B\u044C.prt"},
      {"full-width Latin", u"mould\\\uFF41\uFF42.prt", u"Mould\\\uFF21\uFF22.prt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(is_file(c.spelled));
    EXPECT_TRUE(platform_->is_same_file(wide(c.spelled), wide(c.file)));
  }
  // The calls that take the code page's text, with ASCII names.
  EXPECT_TRUE(platform_->exists(wide(u"MOULD\\EJECTOR_PIN.PRT")));
  EXPECT_TRUE(platform_->exists(wide(u"mould")));
  EXPECT_EQ(read(u"mould\\Ejector_Pin.prt"), "pin");
  // Letters that only look alike are other letters.
  EXPECT_FALSE(is_file(u"Mould\\AB.prt"));
  EXPECT_FALSE(is_file(u"Mould\\\u0410\u0412.prt"));  // Cyrillic look-alikes
}

TEST_F(FileCase, WritingCallsTakeTheFileOrFolderThatIsThere) {
  EXPECT_FALSE(platform_->create_directory(wide(u"MOULD"))) << "it exists";
  EXPECT_TRUE(platform_->create_directory(wide(u"mould\\New")));
  EXPECT_TRUE(fs::is_directory(folder_.path(u"Mould/New")));
  EXPECT_TRUE(platform_->delete_file(wide(u"MOULD\\EJECTOR_PIN.PRT")));
  EXPECT_FALSE(fs::exists(folder_.path(u"Mould/ejector_pin.prt")));
  EXPECT_FALSE(platform_->delete_file(wide(u"Mould\\ejector_pin.prt"))) << "it is gone";
}

}  // namespace
}  // namespace morvex
