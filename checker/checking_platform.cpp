#include "checking_platform.h"

namespace morvex::checker {

CheckingPlatform::CheckingPlatform(std::unique_ptr<Platform> real, LocalTime now)
    : real_(std::move(real)), now_(now) {}

int CheckingPlatform::show_update_prompt(const UpdatePrompt&) {
  trace_.update_prompt_shown = true;
  return kIdCancel;  // "Later"
}

void CheckingPlatform::show_message_box(const std::u16string& text) {
  trace_.message_boxes.push_back(text);
}

std::uint32_t CheckingPlatform::file_attributes(const std::u16string& path) {
  return real_->file_attributes(path);
}

bool CheckingPlatform::create_directory(const char* narrow_path) {
  // The import would create the folder; the checker only notes it.
  if (narrow_path == nullptr) return false;
  trace_.folders_created.push_back(real_->from_ansi(narrow_path));
  return true;
}

bool CheckingPlatform::exists(const char* narrow_path) { return real_->exists(narrow_path); }

std::unique_ptr<SequentialFile> CheckingPlatform::open_for_reading(const char* narrow_path) {
  return real_->open_for_reading(narrow_path);
}

std::optional<std::string> CheckingPlatform::to_ansi(std::u16string_view text) {
  return real_->to_ansi(text);
}

std::u16string CheckingPlatform::from_ansi(std::string_view bytes) {
  return real_->from_ansi(bytes);
}

std::u16string CheckingPlatform::from_utf8(std::string_view bytes) {
  return real_->from_utf8(bytes);
}

}  // namespace morvex::checker
