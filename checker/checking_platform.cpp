#include "checking_platform.h"

#include "platform/case_rule.h"

namespace morvex::checker {

CheckingPlatform::CheckingPlatform(std::unique_ptr<Platform> real, LocalTime now)
    : PlatformWrapper(std::move(real)), now_(now) {}

int CheckingPlatform::show_update_prompt(const UpdatePrompt&) {
  trace_.update_prompt_shown = true;
  return kIdCancel;  // "Later"
}

void CheckingPlatform::show_message_box(const std::u16string& text) {
  trace_.message_boxes.push_back(text);
}

bool CheckingPlatform::create_directory(const char* narrow_path) {
  // The import would create the folder; the checker only notes it.
  if (narrow_path == nullptr) return false;
  trace_.folders_created.push_back(from_ansi(narrow_path));
  return true;
}

namespace {

// Separators in a row read as one, as Windows reads them.
std::u16string single_separators(const std::u16string& path) {
  std::u16string out;
  for (const char16_t unit : path) {
    const bool separator = unit == u'\\' || unit == u'/';
    if (separator && !out.empty() && out.back() == u'\\') continue;
    out.push_back(separator ? u'\\' : unit);
  }
  return out;
}

}  // namespace

bool CheckingPlatform::is_clone_copy(const std::u16string& path) const {
  return clone_copy_ &&
         equal_ignoring_case(single_separators(path), single_separators(*clone_copy_));
}

std::uint32_t CheckingPlatform::file_attributes(const std::u16string& path) {
  if (is_clone_copy(path)) return 0x20u;  // archive: a file
  return PlatformWrapper::file_attributes(path);
}

bool CheckingPlatform::exists(const char* narrow_path) {
  if (narrow_path != nullptr && is_clone_copy(from_ansi(narrow_path))) return true;
  return PlatformWrapper::exists(narrow_path);
}

std::optional<FileIdentity> CheckingPlatform::file_identity(const std::u16string& path) {
  // No file on disk has this identity: volume 0 is none.
  if (is_clone_copy(path)) return FileIdentity{0, 1};
  return PlatformWrapper::file_identity(path);
}

std::optional<std::vector<std::u16string>> CheckingPlatform::folder_entries(
    const std::u16string& folder) {
  std::optional<std::vector<std::u16string>> names = PlatformWrapper::folder_entries(folder);
  if (!clone_copy_) return names;
  const std::u16string copy = single_separators(*clone_copy_);
  const std::size_t last = copy.rfind(u'\\');
  std::u16string listed = single_separators(folder);
  if (!listed.empty() && listed.back() == u'\\') listed.pop_back();
  if (last == std::u16string::npos || !equal_ignoring_case(listed, copy.substr(0, last))) {
    return names;
  }
  if (!names) names.emplace();
  names->push_back(copy.substr(last + 1));
  return names;
}

}  // namespace morvex::checker
