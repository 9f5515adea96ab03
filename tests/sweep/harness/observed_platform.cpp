/*
 * Stands between the import and a real console platform: file, dialog and message calls pass
 * through here, where they can be failed on purpose, refused or recorded before or after being
 * forwarded to target(). File calls first ask fails(), so a refused call is logged as well. The
 * public fields filled on the way are what check_after_run later reads to judge the run. The
 * harness's own bookkeeping sits in an UncountedScope, which ends before a forwarded call so that
 * the platform's own work stays outside it.
 */
#include "observed_platform.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "allocation_faults.h"
#include "common/text.h"
#include "host_call_log.h"
#include "native/line_source.h"
#include "native/wine_paths.h"
#include "platform/linux/console_platform.h"

namespace morvex::hardening {
namespace {

// Hands out the answers front to back, one per line asked for. Once they run out it reports the
// end of input, so an unexpected extra dialog gets no answer.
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

// The native path of a Windows path (UTF-8), or nothing.
std::optional<std::string> native_of(const std::string& windows_path) {
  const std::optional<std::string> native = wine_paths::to_native(windows_path);
  if (!native) return std::nullopt;
  // Normalising works on the text alone: /tmp/run/../other becomes /tmp/other, so dots cannot make
  // a path look as if it were inside the scratch folder. Links are not followed.
  return std::filesystem::absolute(*native).lexically_normal().string();
}

// A path without a native form counts as not read-only.
bool lies_in_read_only_folder(const std::optional<std::string>& native) {
  return native && in_read_only_folder(*native);
}

// Whether a Windows path (UTF-8) lies in the scratch folder.
bool inside_scratch(const std::string& windows_path) {
  const std::optional<std::string> native = native_of(windows_path);
  return native && inside_watched_root(*native);
}

void refuse(const std::string& what) {
  // Callers may already hold an UncountedScope, so the scopes nest here.
  UncountedScope uncounted;
  host_call_log().outside_writes.push_back(what);
}

}  // namespace

std::string PlatformFault::describe() const {
  // A read fault is described without its occurrence; other calls carry it, as in "write_file#2
  // fails".
  if (call == "read") {
    return rest_of_run ? "the reads from the middle of the file on fail"
                       : "the read in the middle of the file fails once";
  }
  const std::string target = call + "#" + std::to_string(occurrence);
  return rest_of_run ? target + " and every later one fail" : target + " fails";
}

bool ObservedPlatform::fails(const char* call) {
  UncountedScope uncounted;
  return faults.fails(call);
}

bool ObservedPlatform::create_directory(const std::u16string& path) {
  if (fails("create_directory")) return false;
  {
    UncountedScope uncounted;
    const std::string wide_path = to_utf8(path);
    if (!inside_scratch(wide_path)) {
      refuse("a folder made at " + wide_path);
      return false;
    }
    // Refused quietly, unlike a path outside the scratch folder: this is an ordinary system
    // answer, not a broken check.
    if (lies_in_read_only_folder(native_of(wide_path))) return false;
  }
  return target().create_directory(path);
}

FileWrite ObservedPlatform::write_file(const std::u16string& path, std::string_view bytes) {
  if (fails("write_file")) return {false, u"the system refused"};
  {
    UncountedScope uncounted;
    const std::string wide_path = to_utf8(path);
    if (!inside_scratch(wide_path)) {
      refuse("a file written at " + wide_path);
      return {false, u"outside the scratch folder"};
    }
  }
  return target().write_file(path, bytes);
}

bool ObservedPlatform::exists(const std::u16string& path) {
  if (fails("exists")) {
    UncountedScope uncounted;
    const std::optional<std::string> native = native_of(to_utf8(path));
    // The false below may hide a file that is there. check_after_run uses this path to excuse a
    // save over that file or a clone's copy left behind.
    if (native) existence_failed.insert(*native);
    return false;
  }
  return target().exists(path);
}

bool ObservedPlatform::delete_file(const std::u16string& path) {
  if (fails("delete_file")) {
    UncountedScope uncounted;
    if (const std::optional<std::string> native = native_of(to_utf8(path))) {
      removal_failed.insert(*native);
    }
    return false;
  }
  {
    UncountedScope uncounted;
    if (!inside_scratch(to_utf8(path))) {
      refuse("a deletion of " + to_utf8(path));
      return false;
    }
    if (lies_in_read_only_folder(native_of(to_utf8(path)))) return false;
  }
  return target().delete_file(path);
}

std::optional<morvex::FileIdentity> ObservedPlatform::file_identity(const std::u16string& path) {
  if (fails("file_identity")) {
    // Stays set for the rest of the run, since one refusal is enough to leave the clone's files
    // untellable.
    identity_failed = true;
    return std::nullopt;
  }
  return target().file_identity(path);
}

std::optional<std::vector<std::u16string>> ObservedPlatform::folder_entries(
    const std::u16string& folder, std::u16string_view stem_ending) {
  if (fails("folder_entries")) {
    identity_failed = true;
    return std::nullopt;
  }
  return target().folder_entries(folder, stem_ending);
}

ObservedPlatform::ObservedPlatform(std::deque<std::string> answers, std::FILE* transcript,
                                   int code_page, const LocalTime& now)
    : PlatformWrapper(std::make_unique<ConsolePlatform>(
          std::make_unique<ScriptedAnswers>(std::move(answers)), transcript, code_page)),
      now_(now) {}

ObservedPlatform::~ObservedPlatform() = default;

std::optional<std::u16string> ObservedPlatform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  std::optional<std::u16string> chosen = target().choose_file_to_open(settings);
  file_dialog_cancelled = !chosen;
  // The hook runs even after a cancelled dialog, and before the import receives the path, so a
  // file can change between being chosen and being opened.
  if (after_file_dialog) {
    UncountedScope uncounted;
    after_file_dialog();
  }
  return chosen;
}

std::vector<std::u16string> ObservedPlatform::choose_files_to_open(
    const OpenFileDialogSettings& settings) {
  std::vector<std::u16string> chosen = target().choose_files_to_open(settings);
  // An empty list is how this dialog reports cancelling; a later dialog overwrites the flag.
  file_dialog_cancelled = chosen.empty();
  if (after_file_dialog) {
    UncountedScope uncounted;
    after_file_dialog();
  }
  return chosen;
}

int ObservedPlatform::show_update_prompt(const UpdatePrompt& prompt) {
  ++prompts_shown;
  return target().show_update_prompt(prompt);
}

void ObservedPlatform::open_address(const std::u16string& address) {
  {
    // Recorded before forwarding, so the entry remains even if the console call throws.
    UncountedScope uncounted;
    opened_addresses.push_back(address);
  }
  // The console shows the address; xdg-open is kept away (MORVEX_NO_OPEN).
  target().open_address(address);
}

void ObservedPlatform::show_message_box(const std::u16string& text) {
  {
    UncountedScope uncounted;
    message_boxes.push_back(text);
  }
  target().show_message_box(text);
}

int ObservedPlatform::ask_yes_no_cancel(const std::u16string& text) {
  {
    UncountedScope uncounted;
    questions.push_back(text);
  }
  return target().ask_yes_no_cancel(text);
}

std::unique_ptr<SequentialFile> ObservedPlatform::open_for_reading(const std::u16string& path) {
  // The fault is asked first, so the call is logged even when refuse_reading would fail it anyway.
  if (fails("open_for_reading") || refuse_reading) return nullptr;
  std::unique_ptr<SequentialFile> file = target().open_for_reading(path);
  if (!file) return nullptr;
  UncountedScope uncounted;
  // Only a file that did open is wrapped; check_after_run expects open_files to be back at 0.
  return std::make_unique<testing::WatchedFile>(std::move(file), open_files, read_fault,
                                                faults.fired);
}

}  // namespace morvex::hardening
