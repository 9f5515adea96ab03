// A Platform for the fuzz targets: one file held in memory and read in the
// pieces a test chooses, the Linux flavour's real code pages, a scripted
// update prompt and a file system that answers what the test says.
#ifndef MORVEX_FUZZ_SUPPORT_FUZZ_PLATFORM_H
#define MORVEX_FUZZ_SUPPORT_FUZZ_PLATFORM_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex::fuzz {

class FuzzPlatform : public Platform {
 public:
  // code_page: 1252, 936 or 65001 (made once per process, as iconv is slow
  // to set up).
  explicit FuzzPlatform(int code_page);

  // The file every open_for_reading gives. Each read hands at most the next
  // size of read_sizes (cycling; empty: all that is asked for); a read at
  // fail_at bytes or later fails.
  std::string file_bytes;
  std::vector<std::size_t> read_sizes;
  std::size_t fail_at = std::string::npos;
  int open_files = 0;

  int prompt_answer = kIdCancel;
  int prompts_shown = 0;
  std::vector<std::u16string> opened_addresses;
  std::vector<std::u16string> message_boxes;

  LocalTime now{2026, 1, 7, 9, 30, 5, 0};
  // Answers exists(); none given: nothing exists.
  std::function<bool(const char*)> exists_answer;
  std::vector<std::string> existence_tests;

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override;
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string& address) override;
  void show_message_box(const std::u16string& text) override;
  LocalTime local_time() override { return now; }
  std::uint32_t file_attributes(const std::u16string& path) override;
  bool create_directory(const char* narrow_path) override;
  bool exists(const char* narrow_path) override;
  bool delete_file(const std::u16string& path) override;
  // No file is there to be the same as another.
  bool is_same_file(const std::u16string&, const std::u16string&) { return false; }
  std::unique_ptr<SequentialFile> open_for_reading(const char* narrow_path) override;
  std::optional<std::string> to_ansi(std::u16string_view text) override;
  std::u16string from_ansi(std::string_view bytes) override;
  std::u16string from_utf8(std::string_view bytes) override;

 private:
  int code_page_;
};

}  // namespace morvex::fuzz

#endif
