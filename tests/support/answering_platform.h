// Another platform (the flavour's real one, usually) with its dialogs
// answered: the file dialog chooses the same file every time (the
// several-files dialog chooses it twice), the save dialog takes the name it
// offers, the update prompt answers "Later", the clock may be fixed; message boxes and
// addresses are recorded instead of shown, and the files opened for
// reading are counted while open. Everything else is the other platform's.
#ifndef MORVEX_TESTS_SUPPORT_ANSWERING_PLATFORM_H
#define MORVEX_TESTS_SUPPORT_ANSWERING_PLATFORM_H

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform_wrapper.h"
#include "watched_file.h"

namespace morvex::testing {

class AnsweringPlatform final : public PlatformWrapper {
 public:
  AnsweringPlatform(std::unique_ptr<Platform> target, std::u16string chosen_file,
                    std::optional<LocalTime> clock = std::nullopt)
      : PlatformWrapper(std::move(target)), chosen_file_(std::move(chosen_file)), clock_(clock) {}
  // target must outlive this.
  AnsweringPlatform(Platform& target, std::u16string chosen_file,
                    std::optional<LocalTime> clock = std::nullopt)
      : PlatformWrapper(target), chosen_file_(std::move(chosen_file)), clock_(clock) {}

  int open_files = 0;
  int prompts_shown = 0;
  std::vector<std::u16string> message_boxes;
  std::vector<std::u16string> questions;
  std::vector<std::u16string> opened_addresses;

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    return chosen_file_;
  }
  std::vector<std::u16string> choose_files_to_open(const OpenFileDialogSettings&) override {
    return {chosen_file_, chosen_file_};
  }
  std::optional<std::u16string> choose_file_to_save(
      const OpenFileDialogSettings& settings) override {
    return settings.initial_name;
  }
  int show_update_prompt(const UpdatePrompt&) override {
    ++prompts_shown;
    return kIdCancel;
  }
  void open_address(const std::u16string& address) override { opened_addresses.push_back(address); }
  void show_message_box(const std::u16string& text) override { message_boxes.push_back(text); }
  // The question whether to place more of an item already there: Yes.
  int ask_yes_no_cancel(const std::u16string& text) override {
    questions.push_back(text);
    return kIdYes;
  }
  LocalTime local_time() override { return clock_ ? *clock_ : PlatformWrapper::local_time(); }
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override {
    std::unique_ptr<SequentialFile> file = PlatformWrapper::open_for_reading(path);
    if (!file) return nullptr;
    return std::make_unique<WatchedFile>(std::move(file), open_files, ReadFault{}, read_failed_);
  }

 private:
  std::u16string chosen_file_;
  std::optional<LocalTime> clock_;
  bool read_failed_ = false;
};

}  // namespace morvex::testing

#endif
