// The Linux flavour's platform: dialogs at the console of the stand-in
// host, files on the drive Z: that maps to the root, and the thread's ANSI
// code page from MORVEX_CODEPAGE.
#ifndef MORVEX_PLATFORM_LINUX_CONSOLE_PLATFORM_H
#define MORVEX_PLATFORM_LINUX_CONSOLE_PLATFORM_H

#include <cstdio>
#include <memory>

#include "native/code_page.h"
#include "native/line_source.h"
#include "platform/linux/console.h"
#include "platform/platform.h"

namespace morvex {

class ConsolePlatform final : public Platform {
 public:
  // Answers come from answers, texts go to out (not owned, outlives this).
  ConsolePlatform(std::unique_ptr<LineSource> answers, std::FILE* out, int code_page);

  void set_dialog_owner(void* /*window*/) override {}
  std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) override;
  std::vector<std::u16string> choose_files_to_open(const OpenFileDialogSettings& settings) override;
  std::optional<std::u16string> choose_file_to_save(
      const OpenFileDialogSettings& settings) override;
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string& address) override;
  void show_message_box(const std::u16string& text) override;
  int ask_yes_no_cancel(const std::u16string& text) override;
  LocalTime local_time() override;
  std::uint32_t file_attributes(const std::u16string& path) override;
  bool create_directory(const std::u16string& path) override;
  bool exists(const std::u16string& path) override;
  bool delete_file(const std::u16string& path) override;
  std::optional<FileIdentity> file_identity(const std::u16string& path) override;
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override;
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override;
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override;
  std::optional<std::string> to_ansi(std::u16string_view text) override;
  std::u16string from_ansi(std::string_view bytes) override;
  std::u16string from_utf8(std::string_view bytes) override;

 private:
  // The native path a file call works on: mapped as Wine maps it, and its
  // letter case resolved on the disk as Windows would match it.
  std::optional<std::string> native_of_wide(const std::u16string& path);
  // The same for the calls that Windows makes with the path in the code
  // page (its A functions): the path as the code page gives it back, up to
  // a zero byte, where those functions stop reading.
  std::optional<std::string> native_in_code_page(const std::u16string& path);

  std::unique_ptr<LineSource> answers_;
  Console console_;
  CodePage code_page_;
};

}  // namespace morvex

#endif
