/*
 * Keeps a file system in maps and plays back scripted dialog answers. key() reduces a path to one
 * folded spelling, under which files_, directories_, identities_ and names_ hold the entry;
 * note_entry gives a new entry its identity and display name. Calls that can be made to fail ask
 * faults first, so a failed call is logged but changes nothing. create_directory, exists and
 * open_for_reading take the path through the code page before looking it up, while the other file
 * calls use it as given. Dialogs that return an answer record what was shown and then take the
 * front of their queue.
 */
#include "memory_platform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "common/case_rule.h"
#include "common/text.h"
#include "platform/make_platform.h"

namespace morvex::testing {
namespace {

// Reads from its own copy of the bytes, so deleting or overwriting the file in the platform does
// not disturb a reader already open. It holds a reference to the platform's open_files, so the
// platform must outlive it.
class MemoryFile : public SequentialFile {
 public:
  MemoryFile(std::string bytes, std::size_t fail_after, std::vector<std::size_t> sizes,
             int& open_files)
      : bytes_(std::move(bytes)),
        fail_after_(fail_after),
        sizes_(std::move(sizes)),
        open_files_(open_files) {
    ++open_files_;
  }
  ~MemoryFile() override { --open_files_; }
  // A copy would lower open_files_ on destruction without having raised it.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    // With a limit of 0 the very first read fails.
    if (position_ >= fail_after_) return std::nullopt;
    if (!sizes_.empty()) {
      // The size is at least 1, since a scripted 0 would give an empty read that looks like the
      // end of the file.
      size = std::min(size, std::max<std::size_t>(1, sizes_[reads_++ % sizes_.size()]));
    }
    // Bytes before the failure point are still handed over: with 10 bytes, a limit of 4 and reads
    // of 3, the calls give 3, then 1, then fail.
    const std::size_t limit = std::min(bytes_.size(), fail_after_);
    const std::size_t n = std::min(size, limit - std::min(limit, position_));
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    // A file shorter than its failure limit fails at its end instead of reporting the end, so a
    // limit set too high still produces a failure.
    if (n == 0 && fail_after_ != std::string::npos) return std::nullopt;
    return n;
  }
  std::optional<std::uint64_t> size() override { return size_; }
  void report_size(std::optional<std::uint64_t> size) { size_ = size; }

 private:
  std::string bytes_;
  std::size_t fail_after_;
  std::vector<std::size_t> sizes_;
  int& open_files_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
  // Relies on bytes_ being declared, and so initialised, before it. The size is the full one even
  // when reads are set to fail earlier.
  std::optional<std::uint64_t> size_ = bytes_.size();
};

}  // namespace

MemoryPlatform::MemoryPlatform(int code_page) {
  // One conversion platform per code page serves all instances in the process. A failed attempt
  // leaves a null entry, so the next construction tries again.
  static std::map<int, std::shared_ptr<Platform>> conversions;
  std::shared_ptr<Platform>& made = conversions[code_page];
  if (!made) made = make_platform_for_code_page(code_page);
  if (!made) throw std::runtime_error("no conversions for code page " + std::to_string(code_page));
  text_ = made;
}

MemoryPlatform::~MemoryPlatform() = default;

// Folds case, joins repeated backslashes and drops trailing ones, so "C:\\parts\" with a doubled
// first backslash gets the key of "C:\parts", and a drive root loses its backslash. Forward
// slashes are left as they are.
std::u16string MemoryPlatform::spelled_key(std::u16string_view path) {
  std::u16string out;
  for (char16_t c : path) {
    if (c == u'\\' && !out.empty() && out.back() == u'\\') continue;
    out.push_back(c);
  }
  while (out.size() > 1 && out.back() == u'\\') out.pop_back();
  return folded_case(out);
}

std::u16string MemoryPlatform::key(std::u16string_view path) const {
  const std::u16string spelled = spelled_key(path);
  // The whole path is looked up, once. A spelling added for a folder therefore does not carry over
  // to the files beneath it.
  const auto found = spellings_.find(spelled);
  return found == spellings_.end() ? spelled : found->second;
}

void MemoryPlatform::add_spelling(const std::u16string& spelling, const std::u16string& path) {
  // The target is resolved now, so a spelling of a spelling leads straight to the final key;
  // respelling the target later does not move it.
  spellings_[spelled_key(spelling)] = key(path);
}

bool MemoryPlatform::is_same_file(const std::u16string& a, const std::u16string& b) {
  const std::u16string key_a = key(a);
  const std::u16string key_b = key(b);
  const auto exists_under = [this](const std::u16string& k) {
    return files_.count(k) != 0 || directories_.count(k) != 0;
  };
  // Two equal keys are not enough: the entry must exist, so two spellings of an absent file are
  // not the same file.
  return !a.empty() && !b.empty() && exists_under(key_a) && key_a == key_b;
}

void MemoryPlatform::note_entry(const std::u16string& k, const std::u16string& path) {
  // An entry already known keeps its number, so overwriting a file preserves its identity, and the
  // counter moves only when a number is used.
  if (identities_.emplace(k, next_identity_).second) ++next_identity_;
  // The search starts at the last character that is not a separator, so a trailing one does not
  // yield an empty name: "D:\Work\" gives "Work\", trimmed below to "Work".
  const std::size_t last = path.find_last_of(u"\\/", path.find_last_not_of(u"\\/"));
  std::u16string name = last == std::u16string::npos ? path : path.substr(last + 1);
  while (!name.empty() && (name.back() == u'\\' || name.back() == u'/')) name.pop_back();
  names_.emplace(k, std::move(name));
}

// Does not register the folder the file lies in; folder_entries and write_file need that folder
// added with add_directory or create_directory.
void MemoryPlatform::add_file(const std::u16string& path, std::string bytes) {
  const std::u16string k = key(path);
  files_[k] = std::move(bytes);
  note_entry(k, path);
}

void MemoryPlatform::add_directory(const std::u16string& path) {
  const std::u16string k = key(path);
  directories_.insert(k);
  note_entry(k, path);
}

std::optional<FileIdentity> MemoryPlatform::file_identity(const std::u16string& path) {
  if (faults.fails("file_identity")) return std::nullopt;
  const std::u16string k = key(path);
  if (!files_.count(k) && !directories_.count(k)) return std::nullopt;
  // The first value is the same for every entry, so only the number from note_entry tells two
  // entries apart.
  return FileIdentity{1, identities_.at(k)};
}

std::optional<std::vector<std::u16string>> MemoryPlatform::folder_entries(
    const std::u16string& folder, std::u16string_view stem_ending) {
  if (faults.fails("folder_entries")) return std::nullopt;
  const std::u16string parent = key(folder);
  // An unknown folder answers nothing, whereas a known folder without matches answers an empty
  // list.
  if (!directories_.count(parent)) return std::nullopt;
  std::vector<std::u16string> names;
  for (const auto& [k, name] : names_) {
    // Takes direct children only: the key must continue with a backslash right after the parent
    // and hold none later. For "C:\a" this accepts "C:\a\x" but neither "C:\ab" nor "C:\a\b\x".
    // The names come out in key order.
    if (k.size() > parent.size() && k.compare(0, parent.size(), parent) == 0 &&
        k[parent.size()] == u'\\' && k.find(u'\\', parent.size() + 1) == std::u16string::npos &&
        (files_.count(k) || directories_.count(k)) &&
        stem_ends_with_ignoring_case(name, stem_ending)) {
      names.push_back(name);
    }
  }
  return names;
}

bool MemoryPlatform::has_file(const std::u16string& path) const {
  return files_.count(key(path)) != 0;
}

std::optional<std::string> MemoryPlatform::file_bytes(const std::u16string& path) const {
  const auto found = files_.find(key(path));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::u16string> MemoryPlatform::choose_file_to_save(
    const OpenFileDialogSettings& settings) {
  save_dialogs.push_back(settings);
  shown_with_owner.push_back(dialog_owner);
  if (save_dialog_answers.empty()) return std::nullopt;
  std::optional<std::u16string> answer = save_dialog_answers.front();
  save_dialog_answers.pop_front();
  return answer;
}

FileWrite MemoryPlatform::write_file(const std::u16string& path, std::string_view bytes) {
  if (faults.fails("write_file")) return {false, u"the system refused"};
  const std::u16string k = key(path);
  const std::size_t slash = k.rfind(u'\\');
  // A bare file name has the empty string as its folder, so it is refused unless that folder was
  // added.
  const std::u16string folder =
      slash == std::u16string::npos ? std::u16string() : k.substr(0, slash);
  if (directories_.count(k)) return {false, u"a folder of that name is there"};
  if (!directories_.count(folder)) return {false, u"the folder does not exist"};
  for (const std::u16string& refusing : unwritable) {
    // Compared by key, so unwritable may hold the folder in any letter case or added spelling.
    if (key(refusing) == folder) return {false, unwritable_why};
  }
  // Must be asked before files_[k] inserts the entry, or a new file would never get its identity
  // and name.
  const bool made = files_.count(k) == 0;
  files_[k] = std::string(bytes);
  if (made) note_entry(k, path);
  return {true, {}};
}

std::optional<std::u16string> MemoryPlatform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  file_dialogs.push_back(settings);
  shown_with_owner.push_back(dialog_owner);
  if (file_dialog_answers.empty()) return std::nullopt;
  std::optional<std::u16string> answer = file_dialog_answers.front();
  file_dialog_answers.pop_front();
  return answer;
}

std::vector<std::u16string> MemoryPlatform::choose_files_to_open(
    const OpenFileDialogSettings& settings) {
  file_dialogs.push_back(settings);
  shown_with_owner.push_back(dialog_owner);
  if (files_dialog_answers.empty()) return {};
  std::vector<std::u16string> answer = files_dialog_answers.front();
  files_dialog_answers.pop_front();
  return answer;
}

int MemoryPlatform::show_update_prompt(const UpdatePrompt& prompt) {
  prompts.push_back(prompt);
  shown_with_owner.push_back(dialog_owner);
  if (prompt_answers.empty()) return kIdCancel;
  const int answer = prompt_answers.front();
  prompt_answers.pop_front();
  return answer;
}

void MemoryPlatform::open_address(const std::u16string& address) {
  opened_addresses.push_back(address);
}

void MemoryPlatform::show_message_box(const std::u16string& text) {
  message_boxes.push_back(text);
  shown_with_owner.push_back(dialog_owner);
}

int MemoryPlatform::ask_yes_no_cancel(const std::u16string& text) {
  questions.push_back(text);
  shown_with_owner.push_back(dialog_owner);
  if (question_answers.empty()) return kIdCancel;
  const int answer = question_answers.front();
  question_answers.pop_front();
  return answer;
}

std::uint32_t MemoryPlatform::file_attributes(const std::u16string& path) {
  const std::u16string k = key(path);
  if (directories_.count(k)) return kFileAttributeDirectory | extra_directory_attributes;
  if (files_.count(k)) return 0x20u;  // archive
  return kInvalidFileAttributes;
}

// Cuts at the first zero byte, as a call taking a C string would. to_ansi is virtual, so a
// subclass that refuses some texts also makes the path calls using this fail.
std::optional<std::string> MemoryPlatform::in_code_page(const std::u16string& path) {
  std::optional<std::string> narrow = to_ansi(path);
  if (narrow) narrow->resize(std::char_traits<char>::length(narrow->c_str()));
  return narrow;
}

bool MemoryPlatform::create_directory(const std::u16string& given) {
  if (faults.fails("create_directory")) return false;
  const std::optional<std::string> narrow = in_code_page(given);
  if (!narrow) return false;
  // From here on the path is what survived the code page, and created_directories records that
  // form.
  const std::u16string path = from_ansi(*narrow);
  const std::u16string k = key(path);
  // uncreatable is matched as plain text, so an entry must be spelled as the converted path or as
  // its key. A name already held by a file or folder fails too.
  if (uncreatable.count(path) || uncreatable.count(k) || directories_.count(k) || files_.count(k)) {
    return false;
  }
  // The parent must exist, as for CreateDirectory.
  const std::size_t slash = k.rfind(u'\\');
  // A backslash at index 2 or earlier follows a drive, so "C:\x" needs no parent added; for
  // "C:\a\b" it is at 4 and "C:\a" must be held.
  if (slash != std::u16string::npos && slash > 2 && !directories_.count(k.substr(0, slash))) {
    return false;
  }
  directories_.insert(k);
  note_entry(k, path);
  created_directories.push_back(path);
  return true;
}

bool MemoryPlatform::exists(const std::u16string& path) {
  if (faults.fails("exists")) return false;
  const std::optional<std::string> narrow = in_code_page(path);
  if (!narrow) return false;
  // Recorded before exists_answer is consulted, so both ways of answering are listed; a faulted or
  // unconvertible path is not.
  existence_tests.push_back(*narrow);
  if (exists_answer) return exists_answer(narrow->c_str());
  const std::u16string k = key(from_ansi(*narrow));
  // Wildcards name no single entry, so such a path is absent even if an entry was added under it.
  if (k.find(u'?') != std::u16string::npos || k.find(u'*') != std::u16string::npos) return false;
  return files_.count(k) != 0 || directories_.count(k) != 0;
}

bool MemoryPlatform::delete_file(const std::u16string& path) {
  if (faults.fails("delete_file")) return false;
  const std::u16string k = key(path);
  // Only files can be deleted; a folder's path answers false.
  if (undeletable.count(path) || undeletable.count(k) || !files_.count(k)) return false;
  files_.erase(k);
  // Forgetting the identity gives a file made again at this path a new one.
  identities_.erase(k);
  names_.erase(k);
  deleted_files.push_back(path);
  return true;
}

std::unique_ptr<SequentialFile> MemoryPlatform::open_for_reading(const std::u16string& given) {
  if (faults.fails("open_for_reading")) return nullptr;
  const std::optional<std::string> narrow = in_code_page(given);
  if (!narrow) return nullptr;
  const std::u16string path = from_ansi(*narrow);
  auto found = files_.find(key(path));
  if (found == files_.end()) return nullptr;
  std::size_t fail_after = std::string::npos;
  // Looked up by the converted path as text, not by key, so the spelling here must match the one
  // the caller opens with, letter case included; reported_sizes below works the same way.
  auto failing = failing_reads.find(path);
  if (failing != failing_reads.end()) fail_after = failing->second;
  auto file = std::make_unique<MemoryFile>(found->second, fail_after, read_sizes, open_files);
  auto reported = reported_sizes.find(path);
  if (reported != reported_sizes.end()) file->report_size(reported->second);
  return file;
}

std::optional<std::string> MemoryPlatform::to_ansi(std::u16string_view text) {
  return text_->to_ansi(text);
}

std::u16string MemoryPlatform::from_ansi(std::string_view bytes) { return text_->from_ansi(bytes); }

std::u16string MemoryPlatform::from_utf8(std::string_view bytes) { return text_->from_utf8(bytes); }

}  // namespace morvex::testing
