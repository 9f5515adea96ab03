// The one lookup of a path's letter case on a Linux disk: what Windows
// would open under a name, Linux opens under the spelling the disk has.
#include "native/letter_case_on_disk.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform_test_support.h"

namespace morvex {
namespace {

class LetterCaseOnDisk : public ::testing::Test {
 protected:
  LetterCaseOnDisk() {
    for (const char* file :
         {"mould/ejector_pin.prt", "Cyr/\xD0\x94\xD0\xB5\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C.prt",
          "wide/\xEF\xBC\xA1\xEF\xBC\xA2.prt", "two/Pin.prt", "two/PIN.prt", "exact/a.prt",
          "exact/A.prt", "bytes/a\xFF.prt", "long/\xC5\xBF.prt",
          "Stra\xC3\x9F"
          "e.prt"}) {
      folder_.write_file(file, "x");
    }
  }
  // The native path of a name in the folder, or nothing.
  std::optional<std::string> in_folder(const std::optional<std::string>& name) const {
    if (!name) return std::nullopt;
    return folder_ / *name;
  }

  testing::TempFolder folder_;
};

TEST_F(LetterCaseOnDisk, EachPartTakesTheSpellingOfTheOneEntryThatMatches) {
  const struct {
    const char* what;
    std::string given;
    std::optional<std::string> found;
  } cases[] = {
      {"the exact spelling", "mould/ejector_pin.prt", "mould/ejector_pin.prt"},
      {"the file in other case", "mould/Ejector_Pin.PRT", "mould/ejector_pin.prt"},
      {"the folder in other case", "MOULD/ejector_pin.prt", "mould/ejector_pin.prt"},
      {"a new file in a folder in other case", "Mould/Zu_New.prt", "mould/Zu_New.prt"},
      {"a missing folder and what is below it", "Gone/Sub/X.prt", "Gone/Sub/X.prt"},
      {"a folder alone, with its separator", "MOULD/", "mould/"},
      {"Cyrillic", "cyr/\xD0\xB4\xD0\x95\xD0\xA2\xD0\x90\xD0\x9B\xD0\xAC.prt",
       "Cyr/\xD0\x94\xD0\xB5\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C.prt"},
      {"full-width Latin", "wide/\xEF\xBD\x81\xEF\xBD\x82.prt",
       "wide/\xEF\xBC\xA1\xEF\xBC\xA2.prt"},
      {"a letter beyond ASCII whose other case is ASCII (long s)", "long/S.prt",
       "long/\xC5\xBF.prt"},
      {"a full-width letter is not an ordinary one", "wide/AB.prt", "wide/AB.prt"},
      {"one letter is not two", "STRASSE.prt", "STRASSE.prt"},
      {"several match and one exactly", "two/PIN.prt", "two/PIN.prt"},
      {"several match, none exactly", "two/pin.prt", std::nullopt},
      {"several match in a folder on the way", "TWO/pin.prt/x", std::nullopt},
      {"exact beside another case", "exact/A.prt", "exact/A.prt"},
      {"bytes that are no UTF-8 match themselves", "bytes/A\xFF.prt", "bytes/a\xFF.prt"},
      {"and no other such bytes", "bytes/A\xFE.prt", "bytes/A\xFE.prt"},
      {"a dot segment", "mould/./../MOULD/EJECTOR_PIN.prt", "mould/./../mould/ejector_pin.prt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(path_on_disk(folder_ / c.given), in_folder(c.found));
  }
}

// A folder looked up once is kept; what another writer makes, removes or
// renames there afterwards is found as it is now, however often it changes.
TEST_F(LetterCaseOnDisk, WhatAnotherWriterChangesInAFolderAlreadyLookedUpIsFound) {
  namespace fs = std::filesystem;
  folder_.write_file("busy/old.prt", "x");
  folder_.write_file("busy/a.prt", "x");
  EXPECT_EQ(path_on_disk(folder_ / "busy/NEW.prt"), folder_ / "busy/NEW.prt");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string made = "New" + std::to_string(round) + ".prt";
    folder_.write_file("busy/" + made, "x");
    EXPECT_EQ(path_on_disk(folder_ / ("busy/NEW" + std::to_string(round) + ".PRT")),
              folder_ / ("busy/" + made));
    fs::remove(folder_ / ("busy/" + made));
    EXPECT_EQ(path_on_disk(folder_ / ("busy/new" + std::to_string(round) + ".prt")),
              folder_ / ("busy/new" + std::to_string(round) + ".prt"));
  }
  fs::remove(folder_ / "busy/old.prt");
  fs::rename(folder_ / "busy/a.prt", folder_ / "busy/Moved.prt");
  EXPECT_EQ(path_on_disk(folder_ / "busy/OLD.prt"), folder_ / "busy/OLD.prt");
  EXPECT_EQ(path_on_disk(folder_ / "busy/A.prt"), folder_ / "busy/A.prt");
  EXPECT_EQ(path_on_disk(folder_ / "busy/moved.PRT"), folder_ / "busy/Moved.prt");
  EXPECT_EQ(folder_names(folder_ / "busy", ""),
            std::optional<std::vector<std::string>>({"Moved.prt"}));
  // The names found by their stem's end follow the changes as well.
  folder_.write_file("busy/Pin_0107093005.prt", "x");
  folder_.write_file("busy/Plate_0107093005.prt", "x");
  EXPECT_EQ(path_on_disk(folder_ / "busy/PIN_0107093005.prt"), folder_ / "busy/Pin_0107093005.prt");
  fs::rename(folder_ / "busy/Plate_0107093005.prt", folder_ / "busy/Plate.prt");
  EXPECT_EQ(folder_names(folder_ / "busy", "_0107093005"),
            std::optional<std::vector<std::string>>({"Pin_0107093005.prt"}));
  // The folder itself replaced by another under its name.
  fs::rename(folder_ / "busy", folder_ / "gone");
  folder_.write_file("busy/Other.prt", "x");
  EXPECT_EQ(path_on_disk(folder_ / "busy/OTHER.prt"), folder_ / "busy/Other.prt");
  EXPECT_EQ(path_on_disk(folder_ / "busy/MOVED.prt"), folder_ / "busy/MOVED.prt");
}

// A child process (a checker's worker, a sweep's run) starts with what its
// parent kept; what either looks up afterwards reads only its own news of
// the folder, so neither takes the other's and misses it.
TEST_F(LetterCaseOnDisk, AChildProcessLeavesItsParentsNewsOfTheFolder) {
  folder_.write_file("shared/first.prt", "x");
  EXPECT_EQ(path_on_disk(folder_ / "shared/FIRST.prt"), folder_ / "shared/first.prt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    folder_.write_file("shared/Second.prt", "x");
    const bool found = path_on_disk(folder_ / "shared/SECOND.prt") == folder_ / "shared/Second.prt";
    _exit(found ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(path_on_disk(folder_ / "shared/second.PRT"), folder_ / "shared/Second.prt");
}

TEST_F(LetterCaseOnDisk, ARelativePathIsLookedUpFromTheWorkingFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  // This changes the folder for the whole process, so it is put back at the end. The results stay
  // relative, and a leading "./" is kept.
  std::filesystem::current_path(folder_.path());
  EXPECT_EQ(path_on_disk("MOULD/Ejector_Pin.prt"),
            std::optional<std::string>("mould/ejector_pin.prt"));
  EXPECT_EQ(path_on_disk("./Mould"), std::optional<std::string>("./mould"));
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace morvex
