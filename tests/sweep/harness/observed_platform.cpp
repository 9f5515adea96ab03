#include "observed_platform.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "allocation_faults.h"
#include "common/text.h"
#include "host_call_log.h"
#include "platform/linux/console_platform.h"
#include "platform/linux/line_source.h"
#include "platform/linux/wine_paths.h"

namespace morvex::hardening {
namespace {

class ScriptedAnswers final : public LineSource {
 public:
  explicit ScriptedAnswers(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> next_line() override {
    if (answers_.empty()) return std::nullopt;
    std::string answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }
  bool is_terminal() const override { return false; }

 private:
  std::deque<std::string> answers_;
};

// Counts the file as open until Morvex lets go of it.
class WatchedFile final : public SequentialFile {
 public:
  WatchedFile(std::unique_ptr<SequentialFile> inner, int& open_files, long fail_after)
      : inner_(std::move(inner)), open_files_(open_files), fail_after_(fail_after) {
    ++open_files_;
  }
  ~WatchedFile() override { --open_files_; }
  WatchedFile(const WatchedFile&) = delete;
  WatchedFile& operator=(const WatchedFile&) = delete;
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    if (fail_after_ >= 0 && read_ >= fail_after_) return std::nullopt;
    if (fail_after_ >= 0) size = std::min<std::size_t>(size, fail_after_ - read_);
    const std::optional<std::size_t> got = inner_->read(buffer, size);
    if (got) read_ += static_cast<long>(*got);
    return got;
  }
  std::optional<std::uint64_t> size() override { return inner_->size(); }

 private:
  std::unique_ptr<SequentialFile> inner_;
  int& open_files_;
  long fail_after_;
  long read_ = 0;
};

// Whether a Windows path (UTF-8) lies in the scratch folder.
bool inside_scratch(const std::string& windows_path) {
  const std::optional<std::string> native = wine_paths::to_native(windows_path);
  return native && inside_watched_root(std::filesystem::absolute(*native).lexically_normal());
}

void refuse(const std::string& what) {
  UncountedScope uncounted;
  host_call_log().outside_writes.push_back(what);
}

}  // namespace

bool ObservedPlatform::create_directory(const char* narrow_path) {
  if (narrow_path != nullptr) {
    UncountedScope uncounted;
    const std::string path = to_utf8(inner_->from_ansi(narrow_path));
    if (!inside_scratch(path)) {
      refuse("a folder made at " + path);
      return false;
    }
  }
  return inner_->create_directory(narrow_path);
}

bool ObservedPlatform::delete_file(const std::u16string& path) {
  {
    UncountedScope uncounted;
    if (!inside_scratch(to_utf8(path))) {
      refuse("a deletion of " + to_utf8(path));
      return false;
    }
  }
  return inner_->delete_file(path);
}

ObservedPlatform::ObservedPlatform(std::deque<std::string> answers, std::FILE* transcript,
                                   int code_page)
    : inner_(std::make_unique<ConsolePlatform>(
          std::make_unique<ScriptedAnswers>(std::move(answers)), transcript, code_page)) {}

ObservedPlatform::~ObservedPlatform() = default;

std::optional<std::u16string> ObservedPlatform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  std::optional<std::u16string> chosen = inner_->choose_file_to_open(settings);
  if (after_file_dialog) {
    UncountedScope uncounted;
    after_file_dialog();
  }
  return chosen;
}

int ObservedPlatform::show_update_prompt(const UpdatePrompt& prompt) {
  ++prompts_shown;
  return inner_->show_update_prompt(prompt);
}

void ObservedPlatform::open_address(const std::u16string& address) {
  {
    UncountedScope uncounted;
    opened_addresses.push_back(address);
  }
  // The console shows the address; xdg-open is kept away (MORVEX_NO_OPEN).
  inner_->open_address(address);
}

void ObservedPlatform::show_message_box(const std::u16string& text) {
  {
    UncountedScope uncounted;
    message_boxes.push_back(text);
  }
  inner_->show_message_box(text);
}

std::unique_ptr<SequentialFile> ObservedPlatform::open_for_reading(const char* narrow_path) {
  if (refuse_reading) return nullptr;
  std::unique_ptr<SequentialFile> file = inner_->open_for_reading(narrow_path);
  if (!file) return nullptr;
  UncountedScope uncounted;
  return std::make_unique<WatchedFile>(std::move(file), open_files, fail_reads_after);
}

}  // namespace morvex::hardening
