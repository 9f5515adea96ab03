// The work folder's entries as the checker takes them: every name counts as
// taken, in any letter case, without an entry made for it in the scratch
// folder; a FIFO, device or other file that is no regular file still takes
// its name, but only regular part files are read, as only those are parts
// an earlier import made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "checker_fixture.h"
#include "common/case_rule.h"
#include "common/text.h"
#include "file_check.h"
#include "platform/make_platform.h"
#include "work_folder_names.h"

namespace morvex::checker::testing {
namespace {

namespace fs = std::filesystem;

// A FIFO that tells whether anybody opened it for reading: a thread waits
// to open its writing end, which succeeds once a reader is there, and then
// hands the reader a part an import made, so that a reading that should
// not have happened ends and shows.
class WatchedFifo {
 public:
  explicit WatchedFifo(const fs::path& path) : path_(path) {
    mkfifo(path_.c_str(), 0600);
    writer_ = std::thread([this] {
      const int end = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (end < 0) return;
      if (!released_) {
        opened_ = true;
        const std::string part = R"({"expressions": [], "components": [], "attributes": [)"
                                 R"({"title": "Zu_Order", "type": "text", "value": "EJP-6"},)"
                                 R"({"title": "Zu_ParaList_1", "type": "text",)"
                                 R"( "value": "%Type=EJP;D=6;L=150;AddinType=0%"},)"
                                 R"({"title": "Zu_ParaListNum", "type": "integer", "value": 1}]})";
        if (write(end, part.data(), part.size()) < 0) opened_ = true;
      }
      close(end);
    });
  }
  ~WatchedFifo() {
    // Lets the waiting thread's open succeed, so that it ends.
    released_ = true;
    const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (reader >= 0) close(reader);
  }
  WatchedFifo(const WatchedFifo&) = delete;
  WatchedFifo& operator=(const WatchedFifo&) = delete;

  bool opened() const { return opened_; }

 private:
  fs::path path_;
  std::atomic<bool> released_{false};
  std::atomic<bool> opened_{false};
  std::thread writer_;
};

TEST(WorkFolderEntries, AFifoTakesItsNameAndIsNeverRead) {
  ScratchCatalogue scratch;
  // Under the name the plain file's part would take, and under another.
  WatchedFifo taken(scratch.work() / "Zu_EJP-6_0102030405.prt");
  WatchedFifo other(scratch.work() / "other.prt");
  CheckSettings settings;
  settings.at = LocalTime{2026, 1, 2, 3, 4, 5, 0};
  settings.work_folder = scratch.work();
  settings.code_page = 1252;
  FileChecker checker(make_platform_for_code_page(1252), settings);
  const fs::path file = scratch.put("item.dat", joined(plain_download_lines()));
  const FileCheck check = checker.check(file, file.u8string());
  EXPECT_EQ(check.verdict, Verdict::imports) << to_utf8(check.reused_part);
  EXPECT_EQ(check.instance_name, u"Zu_EJP-6_0102030405_2");
  EXPECT_FALSE(taken.opened());
  EXPECT_FALSE(other.opened());
}

CheckSettings settings_for(const ScratchCatalogue& scratch) {
  CheckSettings settings;
  settings.at = LocalTime{2026, 1, 2, 3, 4, 5, 0};
  settings.work_folder = scratch.work();
  settings.code_page = 1252;
  settings.scratch_folder = scratch.root() / "scratch";
  fs::create_directories(settings.scratch_folder);
  return settings;
}

std::size_t entries_below(const fs::path& folder) {
  std::size_t count = 0;
  for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) ++count;
  return count;
}

// A name the real work folder holds is taken for the import's part, for
// the template's copy and for a component's copy (which the host's clone
// judges), whatever stands there and in whatever letter case; and none of
// the folder's many names is made in the scratch folder for it.
TEST(WorkFolderEntries, EveryNameIsTakenAndNoneIsMadeInScratch) {
  const auto file = [](const char* name) {
    return [name](const fs::path& work) { std::ofstream(work / name) << "x"; };
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path& work)> make;
    Verdict verdict;
    const char16_t* instance;  // when it imports
  };
  const Case cases[] = {
      {"nothing under the part's name", [](const fs::path&) {}, Verdict::imports,
       u"Zu_EJP-6_0102030405"},
      {"a file under the part's name", file("Zu_EJP-6_0102030405.prt"), Verdict::imports,
       u"Zu_EJP-6_0102030405_2"},
      {"the name in other letters", file("zu_ejp-6_0102030405.PRT"), Verdict::imports,
       u"Zu_EJP-6_0102030405_2"},
      {"a folder",
       [](const fs::path& work) { fs::create_directory(work / "Zu_EJP-6_0102030405.prt"); },
       Verdict::imports, u"Zu_EJP-6_0102030405_2"},
      {"a dangling link",
       [](const fs::path& work) {
         fs::create_symlink(work / "gone", work / "Zu_EJP-6_0102030405.prt");
       },
       Verdict::imports, u"Zu_EJP-6_0102030405_2"},
      {"the template copy's name", file("PIN_0102030405.prt"), Verdict::refused, u""},
      {"a component copy's name, in other letters", file("HEAD_0102030405.prt"), Verdict::refused,
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchCatalogue scratch;
    scratch.put("PIN.prt", R"({"expressions": [], "attributes": [],)"
                           R"( "components": [{"part": "head.prt"}]})");
    scratch.put("head.prt", "{}");
    for (int k = 0; k < 300; ++k) {
      std::ofstream(scratch.work() / ("entry_" + std::to_string(k) + ".txt")) << "";
    }
    c.make(scratch.work());
    const CheckSettings settings = settings_for(scratch);
    FileChecker checker(make_platform_for_code_page(1252), settings);
    const fs::path item = scratch.put("item.dat", joined(plain_download_lines()));
    for (int round = 0; round < 2; ++round) {
      const FileCheck check = checker.check(item, item.u8string());
      EXPECT_EQ(check.verdict, c.verdict) << to_utf8(check.reason);
      if (c.verdict == Verdict::imports) {
        EXPECT_EQ(to_utf8(check.instance_name), to_utf8(c.instance));
      }
      // The work assembly and the folder for the checker's own files, what
      // this import made, and the folders holding them.
      EXPECT_LT(entries_below(settings.scratch_folder), 10u);
    }
  }
}

// A run lists the work folder before its workers begin; a check takes the
// names from that listing and lists the folder again only when its time
// says it changed.
TEST(WorkFolderEntries, ChecksTakeTheNamesTheRunListed) {
  ScratchCatalogue scratch;
  const fs::path item = scratch.put("item.dat", joined(plain_download_lines()));
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(scratch.work(), an_hour_ago);
  CheckSettings settings = settings_for(scratch);
  settings.work_folders = std::make_shared<WorkFolders>();
  settings.work_folders->take_for({item}, settings.work_folder);
  // Made after the run listed the folder, the folder's time kept.
  std::ofstream(scratch.work() / "Zu_EJP-6_0102030405.prt") << "{}";
  fs::last_write_time(scratch.work(), an_hour_ago);

  FileChecker checker(make_platform_for_code_page(1252), settings);
  EXPECT_EQ(checker.check(item, item.u8string()).instance_name, u"Zu_EJP-6_0102030405");
  fs::last_write_time(scratch.work(), an_hour_ago + std::chrono::minutes(1));
  EXPECT_EQ(checker.check(item, item.u8string()).instance_name, u"Zu_EJP-6_0102030405_2");
}

// The names whose stem ends so are those a pass over all names finds, also
// where the end is looked up in the index (eight ASCII characters or more).
TEST(WorkFolderEntries, NamesEndingAsAPassOverAllFindsThem) {
  morvex::testing::ScratchFolder folder("morvex-names");
  const std::vector<std::string> names = {
      "PIN_0102030405.prt", "pin_0102030405.PRT", "head_0102030405", "x_0102030405.prt.bak",
      "_0102030405.prt",    "0102030405.prt",     "short.prt",       "\xE2\x84\xAA_0102030405.prt",
      "A_0102030406.prt",   ".0102030405"};
  for (const std::string& name : names) std::ofstream(folder.root() / name) << "";
  const WorkFolderNames listed(folder.root());
  for (const std::u16string ending :
       {u"_0102030405", u"N_0102030405", u"0405", u"", u"K_0102030405", u"\u212A_0102030405",
        u"02030405", u"_0102030407"}) {
    std::vector<std::u16string> expected;
    for (const std::string& name : names) {
      if (stem_ends_with_ignoring_case(decode_utf8(name), ending))
        expected.push_back(decode_utf8(name));
    }
    std::vector<std::u16string> found = listed.names_ending(ending);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << to_utf8(ending);
  }
  EXPECT_EQ(listed.entry_named(u"pin_0102030405.PRT"), u"pin_0102030405.PRT");
  EXPECT_TRUE(listed.entry_named(u"Pin_0102030405.Prt").has_value());
  EXPECT_FALSE(listed.entry_named(u"pin_0102030406.prt").has_value());
}

}  // namespace
}  // namespace morvex::checker::testing
