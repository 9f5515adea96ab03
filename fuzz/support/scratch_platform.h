// A Platform for whole imports over a scratch folder: the Linux flavour's
// own files and code pages (its console platform), a file dialog that
// chooses the download file, the update prompt answered "Later", message
// boxes and addresses recorded, and the local time fixed.
#ifndef MORVEX_FUZZ_SUPPORT_SCRATCH_PLATFORM_H
#define MORVEX_FUZZ_SUPPORT_SCRATCH_PLATFORM_H

#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex::fuzz {

class ScratchPlatform final : public Platform {
 public:
  // code_page: any the Linux flavour knows (each made once per process).
  ScratchPlatform(int code_page, std::u16string download_path, const LocalTime& now);

  int open_files = 0;
  std::vector<std::u16string> message_boxes;
  std::vector<std::u16string> opened_addresses;

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    return download_path_;
  }
  int show_update_prompt(const UpdatePrompt&) override { return kIdCancel; }
  void open_address(const std::u16string& address) override { opened_addresses.push_back(address); }
  void show_message_box(const std::u16string& text) override { message_boxes.push_back(text); }
  LocalTime local_time() override { return now_; }
  std::uint32_t file_attributes(const std::u16string& path) override {
    return files_.file_attributes(path);
  }
  bool create_directory(const char* narrow_path) override {
    return files_.create_directory(narrow_path);
  }
  bool exists(const char* narrow_path) override { return files_.exists(narrow_path); }
  bool delete_file(const std::u16string& path) override { return files_.delete_file(path); }
  std::unique_ptr<SequentialFile> open_for_reading(const char* narrow_path) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override {
    return files_.is_same_file(a, b);
  }
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    return files_.to_ansi(text);
  }
  std::u16string from_ansi(std::string_view bytes) override { return files_.from_ansi(bytes); }
  std::u16string from_utf8(std::string_view bytes) override { return files_.from_utf8(bytes); }

 private:
  Platform& files_;
  std::u16string download_path_;
  LocalTime now_;
};

}  // namespace morvex::fuzz

#endif
