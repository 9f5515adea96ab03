// An in-memory Platform for tests, fuzzers and benchmarks: scripted dialog
// answers, files and folders of its own (paths compared as Windows does:
// repeated backslashes as one, letter case ignored by the system's rule; further spellings
// of one file can be added), a settable clock, and failures injected per
// call or per path. Text is converted by this flavour's own platform for the
// code page chosen, so that the doubles read and write as the product does.
// Every dialog and file call is recorded.
#ifndef MORVEX_TESTS_SUPPORT_MEMORY_PLATFORM_H
#define MORVEX_TESTS_SUPPORT_MEMORY_PLATFORM_H

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "call_faults.h"
#include "platform/platform.h"

namespace morvex::testing {

class MemoryPlatform : public Platform {
 public:
  // code_page: a Windows code page this flavour converts with (its
  // make_platform_for_code_page, made once per process: iconv is slow to
  // set up; on Windows the thread's locale follows the code page made
  // last). Throws when this flavour has none.
  explicit MemoryPlatform(int code_page = 1252);
  ~MemoryPlatform() override;

  // Answers, taken in order; when they run out the file dialog cancels and
  // the prompt answers kIdCancel, as Esc does.
  std::deque<std::optional<std::u16string>> file_dialog_answers;
  // The several-files dialog's, each the files chosen (none: cancelled).
  std::deque<std::vector<std::u16string>> files_dialog_answers;
  std::deque<int> prompt_answers;
  // The save dialog's answers, each the path chosen (none: cancelled); when
  // they run out it cancels.
  std::deque<std::optional<std::u16string>> save_dialog_answers;
  // The question box's answers; when they run out it answers kIdCancel.
  std::deque<int> question_answers;

  // What was shown.
  std::vector<OpenFileDialogSettings> file_dialogs;  // either dialog's
  std::vector<UpdatePrompt> prompts;
  std::vector<OpenFileDialogSettings> save_dialogs;
  std::vector<std::u16string> opened_addresses;
  std::vector<std::u16string> message_boxes;
  std::vector<std::u16string> questions;
  // The owner set last, and the owner each dialog, prompt and message box
  // was shown with, in order.
  void* dialog_owner = nullptr;
  std::vector<void*> shown_with_owner;

  LocalTime now{2026, 1, 7, 9, 30, 5, 0};

  // The file system.
  void add_file(const std::u16string& path, std::string bytes);
  void add_directory(const std::u16string& path);
  bool has_file(const std::u16string& path) const;
  // The bytes of a file held; nothing when there is none.
  std::optional<std::string> file_bytes(const std::u16string& path) const;
  // From now on `spelling` names whatever `path` names, as a file system
  // reads two spellings of one file (letter case it folds, a "." segment).
  void add_spelling(const std::u16string& spelling, const std::u16string& path);
  // Extra attribute bits reported for a directory (read-only, hidden, ...).
  std::uint32_t extra_directory_attributes = 0;
  // Folders whose creation fails.
  std::set<std::u16string> uncreatable;
  // Folders in which no file can be written (the write answers why:
  // unwritable_why).
  std::set<std::u16string> unwritable;
  std::u16string unwritable_why = u"access is denied";
  // Files whose deletion fails.
  std::set<std::u16string> undeletable;
  // Files that open but whose reads fail after this many bytes.
  std::map<std::u16string, std::size_t> failing_reads;
  // Each read hands at most the next of these sizes (cycling; empty: all
  // that is asked for).
  std::vector<std::size_t> read_sizes;
  // File calls failing by name (create_directory, exists, delete_file,
  // file_identity, folder_entries, open_for_reading, write_file), as the system refuses them; every
  // file call is logged there.
  CallFaults faults;
  // Files that answer this size (or none) in place of their own.
  std::map<std::u16string, std::optional<std::uint64_t>> reported_sizes;
  std::vector<std::u16string> created_directories;
  std::vector<std::u16string> deleted_files;
  // The paths exists() was asked of, in the code page as the system gets
  // them.
  std::vector<std::string> existence_tests;
  // When set, answers exists() in place of the files held.
  std::function<bool(const char*)> exists_answer;
  // Files opened for reading and not yet closed.
  int open_files = 0;

  void set_dialog_owner(void* window) override { dialog_owner = window; }
  std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) override;
  std::vector<std::u16string> choose_files_to_open(const OpenFileDialogSettings& settings) override;
  std::optional<std::u16string> choose_file_to_save(
      const OpenFileDialogSettings& settings) override;
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string& address) override;
  void show_message_box(const std::u16string& text) override;
  int ask_yes_no_cancel(const std::u16string& text) override;
  LocalTime local_time() override { return now; }
  std::uint32_t file_attributes(const std::u16string& path) override;
  bool create_directory(const std::u16string& path) override;
  bool exists(const std::u16string& path) override;
  bool delete_file(const std::u16string& path) override;
  std::optional<FileIdentity> file_identity(const std::u16string& path) override;
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override;
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override;
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override;
  std::optional<std::string> to_ansi(std::u16string_view text) override;
  std::u16string from_ansi(std::string_view bytes) override;
  std::u16string from_utf8(std::string_view bytes) override;

 private:
  // The path as the calls that take it in the code page see it: through
  // the code page and up to a zero byte; nothing when it cannot be
  // converted.
  std::optional<std::string> in_code_page(const std::u16string& path);
  static std::u16string spelled_key(std::u16string_view path);
  // The file a path names: its key, through the spellings added.
  std::u16string key(std::u16string_view path) const;
  std::map<std::u16string, std::u16string> spellings_;
  std::map<std::u16string, std::string> files_;
  std::set<std::u16string> directories_;
  // Each entry's identity (a new one for every file made) and its name as
  // it was first given, by key.
  std::map<std::u16string, std::uint64_t> identities_;
  std::map<std::u16string, std::u16string> names_;
  std::uint64_t next_identity_ = 1;
  void note_entry(const std::u16string& key, const std::u16string& path);
  // The code page's conversions, shared by copies.
  std::shared_ptr<Platform> text_;
};

// A code page that converts every text but those holding U+FFFF, for the
// texts NX is handed as null pointers.
class PartlyConvertingPlatform final : public MemoryPlatform {
 public:
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    if (text.find(u'\uFFFF') != std::u16string_view::npos) return std::nullopt;
    return MemoryPlatform::to_ansi(text);
  }
};

}  // namespace morvex::testing

#endif
