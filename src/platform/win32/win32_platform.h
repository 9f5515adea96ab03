// The Windows facilities themselves, for the Windows flavour.
#ifndef MORVEX_PLATFORM_WIN32_WIN32_PLATFORM_H
#define MORVEX_PLATFORM_WIN32_WIN32_PLATFORM_H

#include "platform/platform.h"

namespace morvex {

// The dialog owner is the only state held here, so the object itself carries nothing else from one
// call to the next.
class Win32Platform final : public Platform {
 public:
  // Only stores the pointer: the window is neither checked nor taken over, and the class declares
  // no destructor that would release it. A later call replaces the earlier owner, and null brings
  // back the initial state.
  void set_dialog_owner(void* window) override { dialog_owner_ = window; }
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
  // The optional keeps two answers apart, a list without entries and no list at all, so a caller
  // has to test it before reading the entries.
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override;
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override;
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override;
  // Can answer nothing, unlike the two conversions below, which have a string as their only
  // result.
  std::optional<std::string> to_ansi(std::u16string_view text) override;
  std::u16string from_ansi(std::string_view bytes) override;
  std::u16string from_utf8(std::string_view bytes) override;

 private:
  void* dialog_owner_ = nullptr;  // an HWND, or null
};

}  // namespace morvex

#endif
