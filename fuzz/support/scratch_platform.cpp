/*
 * File and code page work is forwarded to a console platform cached per code page, while each
 * instance keeps its own count of open files. A file opened for reading is wrapped so that the
 * count falls again when the wrapper is destroyed.
 */
#include "scratch_platform.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "common/text.h"
#include "native/native_path.h"
#include "platform/linux/console_platform.h"

namespace morvex::fuzz {
namespace {

// Input that is at its end from the start, so a request for a line returns at once.
class NoAnswers final : public LineSource {
 public:
  std::optional<std::string> next_line() override { return std::nullopt; }
  bool is_terminal() const override { return false; }
};

// The console platform of a code page, made once: iconv is slow to set up.
Platform& files_of(int code_page) {
  static std::FILE* const quiet = std::fopen("/dev/null", "w");
  static std::map<int, std::unique_ptr<ConsolePlatform>> platforms;
  // For a new code page the lookup inserts a null pointer, which is filled through this reference.
  // Later calls find the same platform.
  std::unique_ptr<ConsolePlatform>& platform = platforms[code_page];
  if (!platform) {
    platform = std::make_unique<ConsolePlatform>(std::make_unique<NoAnswers>(), quiet, code_page);
  }
  return *platform;
}

// Counts the file as open until Morvex lets go of it.
class CountedFile final : public SequentialFile {
 public:
  // The counter is held by reference, so the platform that owns it must outlive the file.
  CountedFile(std::unique_ptr<SequentialFile> inner, int& open_files)
      : inner_(std::move(inner)), open_files_(open_files) {
    ++open_files_;
  }
  ~CountedFile() override { --open_files_; }
  // A copy would lower the count twice for one rise.
  CountedFile(const CountedFile&) = delete;
  CountedFile& operator=(const CountedFile&) = delete;
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    return inner_->read(buffer, size);
  }
  std::optional<std::uint64_t> size() override { return inner_->size(); }

 private:
  std::unique_ptr<SequentialFile> inner_;
  int& open_files_;
};

}  // namespace

ScratchPlatform::ScratchPlatform(int code_page, std::u16string download_path, const LocalTime& now)
    : files_(files_of(code_page)), download_path_(std::move(download_path)), now_(now) {}

std::unique_ptr<SequentialFile> ScratchPlatform::open_for_reading(const char* narrow_path) {
  std::unique_ptr<SequentialFile> file = files_.open_for_reading(narrow_path);
  // A failed open returns before the wrapping and is never counted.
  if (!file) return nullptr;
  return std::make_unique<CountedFile>(std::move(file), open_files);
}

}  // namespace morvex::fuzz
