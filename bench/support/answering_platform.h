// The console platform with its file dialog answered: every dialog picks the
// same download file and the update prompt answers "Later"; the clock may be
// fixed; everything else is the real platform's.
#ifndef MORVEX_BENCH_SUPPORT_ANSWERING_PLATFORM_H
#define MORVEX_BENCH_SUPPORT_ANSWERING_PLATFORM_H

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace morvex::bench {

// Stands between the code that asks for files, prompts and the time and a second Platform that
// does the real work. The file dialog and the update prompt are answered here, the time only when
// a clock was given, and the other overrides hand their arguments on unchanged. No override
// changes a field, so repeated calls get the same path and the same fixed time.
class AnsweringPlatform final : public Platform {
 public:
  // Takes ownership of `inner`, which must not be null: the forwarding overrides dereference it
  // without a check.
  AnsweringPlatform(std::unique_ptr<Platform> inner, std::u16string download_path,
                    std::optional<LocalTime> clock = std::nullopt)
      : inner_(std::move(inner)), download_path_(std::move(download_path)), clock_(clock) {}

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    // Returns a copy, so the stored path is still there for the next dialog. The answer is never
    // empty, whatever the settings ask for.
    return download_path_;
  }
  int show_update_prompt(const UpdatePrompt&) override { return kIdCancel; }
  void open_address(const std::u16string& address) override { inner_->open_address(address); }
  void show_message_box(const std::u16string& text) override { inner_->show_message_box(text); }
  // With a clock given, time stands still: two calls return equal values however far apart they
  // are.
  LocalTime local_time() override { return clock_ ? *clock_ : inner_->local_time(); }
  std::uint32_t file_attributes(const std::u16string& path) override {
    return inner_->file_attributes(path);
  }
  bool create_directory(const char* narrow_path) override {
    return inner_->create_directory(narrow_path);
  }
  bool exists(const char* narrow_path) override { return inner_->exists(narrow_path); }
  bool delete_file(const std::u16string& path) override { return inner_->delete_file(path); }
  bool is_same_file(const std::u16string& a, const std::u16string& b) override {
    return inner_->is_same_file(a, b);
  }
  std::unique_ptr<SequentialFile> open_for_reading(const char* narrow_path) override {
    return inner_->open_for_reading(narrow_path);
  }
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    return inner_->to_ansi(text);
  }
  std::u16string from_ansi(std::string_view bytes) override { return inner_->from_ansi(bytes); }
  std::u16string from_utf8(std::string_view bytes) override { return inner_->from_utf8(bytes); }

 private:
  std::unique_ptr<Platform> inner_;
  std::u16string download_path_;
  std::optional<LocalTime> clock_;
};

}  // namespace morvex::bench

#endif
