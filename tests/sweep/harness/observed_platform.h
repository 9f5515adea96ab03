// The Linux flavour's platform as the harness runs it: the real console
// platform with scripted answers and a fixed local time, watched for files
// left open, its file calls logged and failed on purpose, and able to
// disturb the import between the file dialog and the reading.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_OBSERVED_PLATFORM_H
#define MORVEX_TESTS_SWEEP_HARNESS_OBSERVED_PLATFORM_H

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "call_faults.h"
#include "platform_wrapper.h"
#include "watched_file.h"

namespace morvex::hardening {

// One file call of the platform failing: the K-th call of that name, or it
// and every later one. A failing call answers as Windows does when the
// system refuses: false (delete_file, create_directory, exists), no file
// (open_for_reading), no identity (file_identity) or no listing
// (folder_entries). "read" is the read in the middle of the download file.
struct PlatformFault : testing::CallFault {
  std::string describe() const;
};

class ObservedPlatform final : public testing::PlatformWrapper {
 public:
  // answers: one per dialog, as typed at the console (a path for the file
  // dialog, "later" or "update" for the prompt). The console's text goes to
  // transcript.
  ObservedPlatform(std::deque<std::string> answers, std::FILE* transcript, int code_page,
                   const LocalTime& now);
  ~ObservedPlatform() override;

  // Runs right after the file dialog was answered.
  std::function<void()> after_file_dialog;
  // Every file opened for reading fails to open.
  bool refuse_reading = false;
  // When the reads of the files opened fail.
  testing::ReadFault read_fault;
  // The file calls Morvex made, in order, the one that fails, and whether
  // it did (or a read did).
  testing::CallFaults faults;

  int open_files = 0;
  int prompts_shown = 0;
  bool file_dialog_cancelled = false;
  std::vector<std::u16string> opened_addresses;
  std::vector<std::u16string> message_boxes;
  std::vector<std::u16string> questions;
  // The native paths whose existence test, or removal, was failed.
  std::set<std::string> existence_failed;
  std::set<std::string> removal_failed;
  // Whether a file's identity or a folder's listing was refused: then what
  // the clone wrote cannot be told from what was there.
  bool identity_failed = false;

  std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) override;
  std::vector<std::u16string> choose_files_to_open(const OpenFileDialogSettings& settings) override;
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string& address) override;
  void show_message_box(const std::u16string& text) override;
  int ask_yes_no_cancel(const std::u16string& text) override;
  LocalTime local_time() override { return now_; }
  // Both refuse anything outside the scratch folder, and note it, and
  // anything in a folder without write permission, as the system does for
  // anyone but root.
  bool create_directory(const std::u16string& path) override;
  bool exists(const std::u16string& path) override;
  bool delete_file(const std::u16string& path) override;
  std::optional<morvex::FileIdentity> file_identity(const std::u16string& path) override;
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override;
  // Refuses anything outside the scratch folder, and notes it.
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override;
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override;

 private:
  // Logs the call; answers whether the fault makes it fail.
  bool fails(const char* call);

  LocalTime now_;
};

}  // namespace morvex::hardening

#endif
