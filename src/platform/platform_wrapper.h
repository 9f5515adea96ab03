// A Platform that hands every call to another one, so that a platform made
// of another (a double, the checker's) overrides only the calls it changes.
#ifndef MORVEX_PLATFORM_PLATFORM_WRAPPER_H
#define MORVEX_PLATFORM_PLATFORM_WRAPPER_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace morvex {

class PlatformWrapper : public Platform {
 public:
  // target must outlive the wrapper.
  explicit PlatformWrapper(Platform& target) : target_(target) {}
  // The wrapper owns the target.
  explicit PlatformWrapper(std::unique_ptr<Platform> target)
      : owned_(std::move(target)), target_(*owned_) {}

  // Hands out a mutable reference even from a const wrapper, since constness does not reach
  // through the reference member.
  Platform& target() const { return target_; }

  void set_dialog_owner(void* window) override { target_.set_dialog_owner(window); }
  std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) override {
    return target_.choose_file_to_open(settings);
  }
  std::vector<std::u16string> choose_files_to_open(
      const OpenFileDialogSettings& settings) override {
    return target_.choose_files_to_open(settings);
  }
  std::optional<std::u16string> choose_file_to_save(
      const OpenFileDialogSettings& settings) override {
    return target_.choose_file_to_save(settings);
  }
  int show_update_prompt(const UpdatePrompt& prompt) override {
    return target_.show_update_prompt(prompt);
  }
  void open_address(const std::u16string& address) override { target_.open_address(address); }
  void show_message_box(const std::u16string& text) override { target_.show_message_box(text); }
  int ask_yes_no_cancel(const std::u16string& text) override {
    return target_.ask_yes_no_cancel(text);
  }
  LocalTime local_time() override { return target_.local_time(); }
  std::uint32_t file_attributes(const std::u16string& path) override {
    return target_.file_attributes(path);
  }
  bool create_directory(const std::u16string& path) override {
    return target_.create_directory(path);
  }
  bool exists(const std::u16string& path) override { return target_.exists(path); }
  bool delete_file(const std::u16string& path) override { return target_.delete_file(path); }
  std::optional<FileIdentity> file_identity(const std::u16string& path) override {
    return target_.file_identity(path);
  }
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override {
    return target_.folder_entries(folder, stem_ending);
  }
  bool is_same_file(const std::u16string& a, const std::u16string& b) override {
    return target_.is_same_file(a, b);
  }
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override {
    return target_.write_file(path, bytes);
  }
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override {
    return target_.open_for_reading(path);
  }
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    return target_.to_ansi(text);
  }
  std::u16string from_ansi(std::string_view bytes) override { return target_.from_ansi(bytes); }
  std::u16string from_utf8(std::string_view bytes) override { return target_.from_utf8(bytes); }

 private:
  // Stays null when the wrapper was made from a reference; it then only borrows the target. It
  // must be declared before target_: members are initialised in declaration order, and the owning
  // constructor binds target_ to *owned_, so the pointer passed in must not be null.
  std::unique_ptr<Platform> owned_;
  Platform& target_;
};

}  // namespace morvex

#endif
