#include "checking_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page_round_trip.h"

namespace morvex::checker {
namespace {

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
  const bool created = PlatformWrapper::create_directory(path);
  // The folder as the system made it: the path in the code page.
  if (created) trace_.folders_created.push_back(through_code_page(*this, path).value_or(path));
  return created;
}

void CheckingPlatform::serve(const std::u16string& path, std::string bytes) {
  served_path_ = to_ansi(path);
  served_bytes_ = std::move(bytes);
}

std::unique_ptr<SequentialFile> CheckingPlatform::open_for_reading(const std::u16string& path) {
  // Served under every path the system would read as the same name.
  if (served_path_ && to_ansi(path) == served_path_) {
    return std::make_unique<BytesFile>(served_bytes_);
  }
  return PlatformWrapper::open_for_reading(path);
}

}  // namespace morvex::checker
