// The work folder's entries as the checker takes them: a FIFO, device or
// other file that is no regular file still takes its name, but only regular
// part files are read, as only those are parts an earlier import made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "checker_fixture.h"
#include "common/text.h"
#include "file_check.h"
#include "platform/make_platform.h"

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

}  // namespace
}  // namespace morvex::checker::testing
