// The platform as the checker runs the import's stages on it: code pages,
// file attributes and reading come from the flavour's real platform; no
// dialog is shown (the update prompt is answered "Later"), the local time
// is fixed, and nothing on disk is created or deleted.
#ifndef MORVEX_CHECKER_CHECKING_PLATFORM_H
#define MORVEX_CHECKER_CHECKING_PLATFORM_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform_wrapper.h"

namespace morvex::checker {

class CheckingPlatform final : public testing::PlatformWrapper {
 public:
  CheckingPlatform(std::unique_ptr<Platform> real, LocalTime now);

  // What the stages asked for while one file was judged.
  struct Trace {
    bool update_prompt_shown = false;
    std::vector<std::u16string> message_boxes;
    std::vector<std::u16string> folders_created;  // would have been
  };
  // Starts the trace of the next file.
  void begin_file() {
    trace_ = Trace{};
    clone_copy_.reset();
  }
  // From now on until the next file, a file stands under path as the clone
  // would have written it: the import's record of its own files finds it.
  void show_clone_copy(const std::u16string& path) { clone_copy_ = path; }
  const Trace& trace() const { return trace_; }

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    return std::nullopt;
  }
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string&) override {}
  void show_message_box(const std::u16string& text) override;
  LocalTime local_time() override { return now_; }
  bool create_directory(const char* narrow_path) override;
  bool delete_file(const std::u16string&) override { return false; }
  std::uint32_t file_attributes(const std::u16string& path) override;
  bool exists(const char* narrow_path) override;
  std::optional<FileIdentity> file_identity(const std::u16string& path) override;
  std::optional<std::vector<std::u16string>> folder_entries(const std::u16string& folder) override;

 private:
  LocalTime now_;
  bool is_clone_copy(const std::u16string& path) const;

  Trace trace_;
  std::optional<std::u16string> clone_copy_;
};

}  // namespace morvex::checker

#endif
