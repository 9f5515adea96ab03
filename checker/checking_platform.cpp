/*
 * Answers the import's dialogs with fixed replies, notes them in a trace, and makes the scratch
 * work folder look as if it also held the entries of the real one. real_entry decides whether a
 * path names such an entry; as_it_stands builds on it and lets a file of the checks' own come
 * first. The overrides ask one of these two and then pass the call to the wrapped platform.
 * stand_beside has to be called before the import for the folders to be joined.
 */
#include "checking_platform.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "common/case_rule.h"

#include "platform/code_page_round_trip.h"

namespace morvex::checker {
namespace {

// Refers to the bytes without owning them: the string must outlive the reader and not change while
// it is open. At the end, read gives 0 rather than nothing.
class BytesFile final : public SequentialFile {
 public:
  explicit BytesFile(const std::string& bytes) : bytes_(bytes) {}
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, count);
    at_ += count;
    return count;
  }
  std::optional<std::uint64_t> size() override { return bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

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

bool CheckingPlatform::create_directory(const std::u16string& path) {
  // A folder whose name the real work folder already holds cannot be made, just as the system
  // refuses a name that is taken.
  if (real_entry(through_code_page(*this, path).value_or(path))) return false;
  const bool created = PlatformWrapper::create_directory(path);
  // The folder as the system made it: the path in the code page.
  if (created) trace_.folders_created.push_back(through_code_page(*this, path).value_or(path));
  return created;
}

void CheckingPlatform::stand_beside(std::u16string scratch_folder, std::u16string real_folder,
                                    const WorkFolderNames* names) {
  // The names are not owned and must stay valid until the next call of stand_beside.
  scratch_folder_ = std::move(scratch_folder);
  real_folder_ = std::move(real_folder);
  beside_ = names;
}

std::optional<std::u16string> CheckingPlatform::real_entry(const std::u16string& path) const {
  // Asking for a path longer than the folder also makes sure that the unit read just below, right
  // after the folder, exists.
  if (beside_ == nullptr || path.size() <= scratch_folder_.size() ||
      !equal_ignoring_case(std::u16string_view(path).substr(0, scratch_folder_.size()),
                           scratch_folder_)) {
    return std::nullopt;
  }
  const auto separator = [](char16_t unit) { return unit == u'\\' || unit == u'/'; };
  std::size_t name = scratch_folder_.size();
  // Without this test a path in C:\work2 would pass as one in C:\work.
  if (!separator(path[name])) return std::nullopt;
  while (name < path.size() && separator(path[name])) ++name;
  const std::u16string_view rest = std::u16string_view(path).substr(name);
  // Only direct entries count: with the folder C:\work, C:\work\a.prt can name one,
  // C:\work\sub\a.prt cannot.
  if (rest.empty() || rest.find_first_of(u"\\/") != std::u16string_view::npos) return std::nullopt;
  const std::optional<std::u16string> entry = beside_->entry_named(rest);
  if (!entry) return std::nullopt;
  return real_folder_ + u"\\" + *entry;
}

std::u16string CheckingPlatform::as_it_stands(const std::u16string& path) {
  const std::optional<std::u16string> real = real_entry(path);
  // Invalid attributes mean that nothing stands under the path in the scratch folder; only then
  // does the real entry answer for it.
  if (!real || PlatformWrapper::file_attributes(path) != kInvalidFileAttributes) return path;
  return *real;
}

bool CheckingPlatform::exists(const std::u16string& path) {
  // The name as the system sees it: the path in the code page.
  if (real_entry(through_code_page(*this, path).value_or(path))) return true;
  return PlatformWrapper::exists(path);
}

std::uint32_t CheckingPlatform::file_attributes(const std::u16string& path) {
  return PlatformWrapper::file_attributes(as_it_stands(path));
}

std::optional<FileIdentity> CheckingPlatform::file_identity(const std::u16string& path) {
  return PlatformWrapper::file_identity(as_it_stands(path));
}

std::optional<std::vector<std::u16string>> CheckingPlatform::folder_entries(
    const std::u16string& folder, std::u16string_view stem_ending) {
  std::optional<std::vector<std::u16string>> names =
      PlatformWrapper::folder_entries(folder, stem_ending);
  if (!names || beside_ == nullptr || !equal_ignoring_case(folder, scratch_folder_)) return names;
  std::unordered_set<std::u16string> own;
  // Names are compared folded, so a real entry that differs only in letter case from one of the
  // checks' own is not listed a second time.
  for (const std::u16string& name : *names) own.insert(folded_case(name));
  for (std::u16string& name : beside_->names_ending(stem_ending)) {
    if (own.count(folded_case(name)) == 0) names->push_back(std::move(name));
  }
  return names;
}

bool CheckingPlatform::is_same_file(const std::u16string& a, const std::u16string& b) {
  return PlatformWrapper::is_same_file(as_it_stands(a), as_it_stands(b));
}

// The real folder's entries are never the checks' to change.
bool CheckingPlatform::delete_file(const std::u16string& path) {
  // A path that stands for a real entry comes back changed, and the deletion fails without
  // reaching the disk.
  if (as_it_stands(path) != path) return false;
  return PlatformWrapper::delete_file(path);
}

FileWrite CheckingPlatform::write_file(const std::u16string& path, std::string_view bytes) {
  // A file the checks made themselves comes back under its own path and may be written again.
  if (as_it_stands(path) != path) return {false, u"Another file stands under this name."};
  return PlatformWrapper::write_file(path, bytes);
}

void CheckingPlatform::serve(const std::u16string& path, std::string bytes) {
  served_path_ = to_ansi(path);
  served_bytes_ = std::move(bytes);
}

std::unique_ptr<SequentialFile> CheckingPlatform::open_for_reading(const std::u16string& path) {
  // Served under every path the system would read as the same name.
  if (served_path_ && to_ansi(path) == served_path_) {
    // Each opening gets a reader of its own that starts at the first byte, so the bytes can be
    // read more than once.
    return std::make_unique<BytesFile>(served_bytes_);
  }
  return PlatformWrapper::open_for_reading(path);
}

}  // namespace morvex::checker
