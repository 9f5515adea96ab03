/*
 * Answers the platform calls from members a fuzz target sets, and records the prompts, addresses,
 * message boxes and existence tests it is asked for. Files opened through it read the platform's
 * own bytes in pieces and can fail partway. Text conversion goes through code pages shared by all
 * instances in the process.
 */
#include "fuzz_platform.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "common/text.h"
#include "native/code_page.h"

namespace morvex::fuzz {
namespace {

// Makes a page on first use and keeps it for the rest of the process. The reference stays valid
// when other pages are added, as a map does not move its elements.
CodePage& code_page_of(int number) {
  static std::map<int, std::unique_ptr<CodePage>> pages;
  std::unique_ptr<CodePage>& page = pages[number];
  if (!page) page = std::make_unique<CodePage>(number);
  return *page;
}

// Refers to the platform's bytes and sizes without copying them, so the platform must outlive the
// file. fail_at is copied on opening, and later changes to it do not reach an open file. The count
// of open files goes up here and down in the destructor, so a target can tell whether one was left
// open.
class PiecewiseFile final : public SequentialFile {
 public:
  PiecewiseFile(const FuzzPlatform& platform, int& open_files)
      : bytes_(platform.file_bytes),
        sizes_(platform.read_sizes),
        fail_at_(platform.fail_at),
        open_files_(open_files) {
    ++open_files_;
  }
  ~PiecewiseFile() override { --open_files_; }
  PiecewiseFile(const PiecewiseFile&) = delete;
  PiecewiseFile& operator=(const PiecewiseFile&) = delete;

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    // With 10 bytes, sizes 3 and 4 and fail_at 5, reads of 8 give 3 bytes, then 2, then a failure.
    // The default npos is never reached.
    if (position_ >= fail_at_) return std::nullopt;
    std::size_t n = std::min(size, bytes_.size() - position_);
    // A size of 0 is raised to 1, so that it cannot cause an empty read before the end.
    if (!sizes_.empty())
      n = std::min(n, std::max<std::size_t>(1, sizes_[reads_++ % sizes_.size()]));
    if (fail_at_ != std::string::npos) n = std::min(n, fail_at_ - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  // The full size, even when fail_at stops the reads earlier.
  std::optional<std::uint64_t> size() override { return bytes_.size(); }

 private:
  const std::string& bytes_;
  const std::vector<std::size_t>& sizes_;
  std::size_t fail_at_;
  int& open_files_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
};

}  // namespace

// Sets up the code page now, so that the first conversion does not have to.
FuzzPlatform::FuzzPlatform(int code_page) : code_page_(code_page) { code_page_of(code_page); }

// The path is only a name: what is read comes from file_bytes, whichever path is opened.
std::optional<std::u16string> FuzzPlatform::choose_file_to_open(const OpenFileDialogSettings&) {
  return u"Z:\\catalogue\\item.dat";
}

int FuzzPlatform::show_update_prompt(const UpdatePrompt&) {
  ++prompts_shown;
  return prompt_answer;
}

void FuzzPlatform::open_address(const std::u16string& address) {
  opened_addresses.push_back(address);
}

void FuzzPlatform::show_message_box(const std::u16string& text) { message_boxes.push_back(text); }

std::uint32_t FuzzPlatform::file_attributes(const std::u16string&) {
  return kFileAttributeDirectory;
}

bool FuzzPlatform::create_directory(const char*) { return false; }

bool FuzzPlatform::exists(const char* narrow_path) {
  // A null path is answered before it could be recorded, as a string cannot be made from it.
  if (narrow_path == nullptr) return false;
  existence_tests.emplace_back(narrow_path);
  // An empty function would throw when called, so it is tested first.
  return exists_answer && exists_answer(narrow_path);
}

bool FuzzPlatform::delete_file(const std::u16string&) { return false; }

std::unique_ptr<SequentialFile> FuzzPlatform::open_for_reading(const char* narrow_path) {
  if (narrow_path == nullptr) return nullptr;
  // The counter is passed separately because the file sees the platform as const and could not
  // change it there.
  return std::make_unique<PiecewiseFile>(*this, open_files);
}

std::optional<std::string> FuzzPlatform::to_ansi(std::u16string_view text) {
  return code_page_of(code_page_).to_ansi(text);
}

std::u16string FuzzPlatform::from_ansi(std::string_view bytes) {
  return code_page_of(code_page_).from_ansi(bytes);
}

std::u16string FuzzPlatform::from_utf8(std::string_view bytes) { return decode_utf8(bytes); }

}  // namespace morvex::fuzz
