#include "checking_platform.h"

namespace morvex::checker {

CheckingPlatform::CheckingPlatform(std::unique_ptr<Platform> real, LocalTime now)
    : PlatformWrapper(std::move(real)), now_(now) {}

int CheckingPlatform::show_update_prompt(const UpdatePrompt&) {
  trace_.update_prompt_shown = true;
  return kIdCancel;  // "Later"
}

int CheckingPlatform::ask_yes_no_cancel(const std::u16string& text) {
  trace_.questions.push_back(text);
  return kIdYes;
}

void CheckingPlatform::show_message_box(const std::u16string& text) {
  trace_.message_boxes.push_back(text);
}

bool CheckingPlatform::create_directory(const char* narrow_path) {
  const bool created = PlatformWrapper::create_directory(narrow_path);
  if (created && narrow_path != nullptr) trace_.folders_created.push_back(from_ansi(narrow_path));
  return created;
}

}  // namespace morvex::checker
