// The platform as the checker runs the import on it: the flavour's real
// one, with its dialogs answered. The file dialog chooses the file being
// checked, the update prompt answers "Later", the question whether to place
// more of an item already in the assembly "Yes", no address is opened, message
// boxes are recorded instead of shown and the local time is fixed. Files
// are the real ones: the import writes only into the scratch work folder,
// where the real work folder's names stand too without a file made for
// each: a path there under one of them is answered for the real entry, and
// never written or removed.
#ifndef MORVEX_CHECKER_CHECKING_PLATFORM_H
#define MORVEX_CHECKER_CHECKING_PLATFORM_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_wrapper.h"
#include "work_folder_names.h"

namespace morvex::checker {

class CheckingPlatform final : public PlatformWrapper {
 public:
  CheckingPlatform(std::unique_ptr<Platform> real, LocalTime now);

  // What the import asked of the dialogs while one file was checked.
  struct Trace {
    bool update_prompt_shown = false;
    std::vector<std::u16string> message_boxes;
    std::vector<std::u16string> questions;
    std::vector<std::u16string> folders_created;
  };
  // Starts the trace of the next file, which the file dialog chooses.
  void begin_file(std::u16string download_path) {
    trace_ = Trace{};
    download_path_ = std::move(download_path);
  }
  const Trace& trace() const { return trace_; }

  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    return download_path_;
  }
  int show_update_prompt(const UpdatePrompt& prompt) override;
  void open_address(const std::u16string&) override {}
  void show_message_box(const std::u16string& text) override;
  // Whether to place more of an item already in the assembly: Yes.
  int ask_yes_no_cancel(const std::u16string& text) override;
  LocalTime local_time() override { return now_; }
  bool create_directory(const std::u16string& path) override;

  // The real work folder's names stand in the scratch work folder from now
  // on (both in Windows form); null names: none.
  void stand_beside(std::u16string scratch_folder, std::u16string real_folder,
                    const WorkFolderNames* names);
  bool exists(const std::u16string& path) override;
  std::uint32_t file_attributes(const std::u16string& path) override;
  std::optional<FileIdentity> file_identity(const std::u16string& path) override;
  std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) override;
  bool is_same_file(const std::u16string& a, const std::u16string& b) override;
  bool delete_file(const std::u16string& path) override;
  FileWrite write_file(const std::u16string& path, std::string_view bytes) override;

  // The file under this path (Windows form) is the bytes given, read from
  // standard input; no file of that name is looked for.
  void serve(const std::u16string& path, std::string bytes);
  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override;

 private:
  // The real entry that a path of the scratch work folder names, in
  // Windows form; nothing when it names none of the real folder's names.
  std::optional<std::u16string> real_entry(const std::u16string& path) const;
  // The path, or the real entry it names when nothing of the checks' own
  // stands under it.
  std::u16string as_it_stands(const std::u16string& path);

  const WorkFolderNames* beside_ = nullptr;
  std::u16string scratch_folder_;
  std::u16string real_folder_;
  std::optional<std::string> served_path_;  // in the code page, as the system gets it
  std::string served_bytes_;
  LocalTime now_;
  Trace trace_;
  std::u16string download_path_;
};

}  // namespace morvex::checker

#endif
