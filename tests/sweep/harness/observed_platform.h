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

#include "platform/platform.h"

namespace morvex::hardening {

// One file call of the platform failing: the K-th call of that name, or it
// and every later one. A failing call answers as Windows does when the
// system refuses: false (delete_file, create_directory, exists) or no file
// (open_for_reading). "read" is the read in the middle of the download file.
struct PlatformFault {
  std::string call;  // empty: none
  int occurrence = 0;
  bool rest_of_run = false;

  std::string describe() const;
};

class ObservedPlatform final : public Platform {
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
  // Reads fail once this many bytes were read (the read that would pass it
  // stops there); negative: never. With fail_read_once only that one read
  // fails and the next goes on.
  long fail_reads_after = -1;
  bool fail_read_once = false;
  PlatformFault fault;

  int open_files = 0;
  int prompts_shown = 0;
  bool file_dialog_cancelled = false;
  std::vector<std::u16string> opened_addresses;
  std::vector<std::u16string> message_boxes;
  // The file calls Morvex made, in order, and whether the fault took place.
  std::vector<std::string> calls;
  bool fault_fired = false;
  // The native paths whose existence test, or removal, was failed.
  std::set<std::string> existence_failed;
  std::set<std::string> removal_failed;

  std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) override;
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string& address) override;
  void show_message_box(const std::u16string& text) override;
  LocalTime local_time() override { return now_; }
  std::uint32_t file_attributes(const std::u16string& path) override {
    return inner_->file_attributes(path);
  }
  // Both refuse anything outside the scratch folder, and note it, and
  // anything in a folder without write permission, as the system does for
  // anyone but root.
  bool create_directory(const char* narrow_path) override;
  bool exists(const char* narrow_path) override;
  bool delete_file(const std::u16string& path) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override {
    return inner_->is_same_file(a, b);
  }
  std::unique_ptr<SequentialFile> open_for_reading(const char* narrow_path) override;
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    return inner_->to_ansi(text);
  }
  std::u16string from_ansi(std::string_view bytes) override { return inner_->from_ansi(bytes); }
  std::u16string from_utf8(std::string_view bytes) override { return inner_->from_utf8(bytes); }

 private:
  // Logs the call; answers whether the fault makes it fail.
  bool fails(const char* call);

  std::unique_ptr<Platform> inner_;
  LocalTime now_;
};

}  // namespace morvex::hardening

#endif
