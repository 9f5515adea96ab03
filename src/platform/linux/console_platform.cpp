/*
 * Carries out the platform calls on Linux by passing dialogs to the console and file calls to
 * native functions. The dialogs share one console, and so take their answers in turn from one line
 * source. A file call first turns its path into a native one, either straight from UTF-16 or by
 * way of the code page, and answers with its own failure value when no native path results. The
 * ANSI conversions use the same code page object as those paths.
 */
#include "platform/linux/console_platform.h"

#include <time.h>

#include <algorithm>
#include <new>

#include "common/text.h"
#include "native/letter_case_on_disk.h"
#include "native/native_path.h"
#include "platform/linux/console_boxes.h"
#include "platform/linux/file_dialog.h"
#include "platform/linux/native_files.h"
#include "platform/linux/open_address.h"

namespace morvex {

// The console keeps a reference to *answers_, so answers must not be null, and answers_ must stay
// declared before console_: it is then built first and destroyed last.
ConsolePlatform::ConsolePlatform(std::unique_ptr<LineSource> answers, std::FILE* out, int code_page)
    : answers_(std::move(answers)), console_(*answers_, out), code_page_(code_page) {}

std::optional<std::u16string> ConsolePlatform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  return run_file_dialog(console_, settings);
}

std::vector<std::u16string> ConsolePlatform::choose_files_to_open(
    const OpenFileDialogSettings& settings) {
  return run_files_dialog(console_, settings);
}

std::optional<std::u16string> ConsolePlatform::choose_file_to_save(
    const OpenFileDialogSettings& settings) {
  return run_save_dialog(console_, settings);
}

int ConsolePlatform::show_update_prompt(const UpdatePrompt& prompt) {
  return run_update_prompt(console_, prompt);
}

void ConsolePlatform::open_address(const std::u16string& address) {
  open_address_with_desktop(console_, to_utf8(address));
}

void ConsolePlatform::show_message_box(const std::u16string& text) {
  run_message_box(console_, library_title(), text);
}

int ConsolePlatform::ask_yes_no_cancel(const std::u16string& text) {
  return run_question_box(console_, to_utf8(kQuestionBoxTitle), text);
}

LocalTime ConsolePlatform::local_time() {
  // One reading gives both the seconds and the milliseconds, so the two belong to the same
  // instant.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  LocalTime time;
  // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  time.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
  return time;
}

// Mapping the path and resolving its letter case can each answer nothing, and callers treat both
// alike.
std::optional<std::string> ConsolePlatform::native_of_wide(const std::u16string& path) {
  const std::optional<std::string> native = native_path_of(to_utf8(path));
  return native ? path_on_disk(*native) : std::nullopt;
}

std::optional<std::string> ConsolePlatform::native_in_code_page(const std::u16string& path) {
  const std::optional<std::string> narrow = code_page_.to_ansi(path);
  if (!narrow) return std::nullopt;
  // Passing c_str() drops the length, so the text ends at the first zero byte: "a\0b" comes back
  // as "a".
  const std::optional<std::string> native =
      native_path_of(to_utf8(code_page_.from_ansi(narrow->c_str())));
  return native ? path_on_disk(*native) : std::nullopt;
}

std::uint32_t ConsolePlatform::file_attributes(const std::u16string& path) {
  const std::optional<std::string> native = native_of_wide(path);
  return native ? native_file_attributes(*native) : kInvalidFileAttributes;
}

bool ConsolePlatform::create_directory(const std::u16string& path) {
  const std::optional<std::string> native = native_in_code_page(path);
  return native && native_create_directory(*native);
}

// This goes through the code page while file_attributes does not, so for a name the code page
// cannot hold the two may look at different files.
bool ConsolePlatform::exists(const std::u16string& path) {
  const std::optional<std::string> native = native_in_code_page(path);
  return native && native_exists(*native);
}

bool ConsolePlatform::delete_file(const std::u16string& path) {
  const std::optional<std::string> native = native_of_wide(path);
  return native && native_delete_file(*native);
}

std::optional<FileIdentity> ConsolePlatform::file_identity(const std::u16string& path) {
  const std::optional<std::string> native = native_of_wide(path);
  return native ? native_file_identity(*native) : std::nullopt;
}

std::optional<std::vector<std::u16string>> ConsolePlatform::folder_entries(
    const std::u16string& folder, std::u16string_view stem_ending) {
  const std::optional<std::string> native = native_of_wide(folder);
  // Nothing is kept apart from an empty list: it means the folder had no native path or gave no
  // listing.
  if (!native) return std::nullopt;
  std::optional<std::vector<std::string>> names = folder_names(*native, to_utf8(stem_ending));
  if (!names) return std::nullopt;
  std::vector<std::u16string> entries;
  entries.reserve(names->size());
  for (const std::string& name : *names) {
    // Most names are ASCII, which UTF-8 and UTF-16 spell alike.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char byte) {
      // char may be signed: without the cast, 0xC3 would be negative, pass as ASCII and be widened
      // wrongly.
      return static_cast<unsigned char>(byte) < 0x80;
    });
    entries.push_back(ascii ? std::u16string(name.begin(), name.end()) : decode_utf8(name));
  }
  return entries;
}

bool ConsolePlatform::is_same_file(const std::u16string& a, const std::u16string& b) {
  const std::optional<std::string> native_a = native_of_wide(a);
  const std::optional<std::string> native_b = native_of_wide(b);
  // A path without a native form matches no file, not even when a and b are the same text.
  return native_a && native_b && native_same_file(*native_a, *native_b);
}

FileWrite ConsolePlatform::write_file(const std::u16string& path, std::string_view bytes) {
  const std::optional<std::string> native = native_of_wide(path);
  if (!native) return {false, u"the name is not one this system can write"};
  FileWrite written = native_write_file(*native, bytes);
  // The entry is noted only once the bytes are written, so a failed write adds no name to the
  // listing.
  if (written.written) {
    try {
      note_entry_made(*native);
    } catch (const std::bad_alloc&) {
      // The file is written all the same; the folder's listing, not told,
      // learns of it at the folder's next change, as of anyone's file.
    }
  }
  return written;
}

std::unique_ptr<SequentialFile> ConsolePlatform::open_for_reading(const std::u16string& path) {
  const std::optional<std::string> native = native_in_code_page(path);
  return native ? native_open_for_reading(*native) : nullptr;
}

std::optional<std::string> ConsolePlatform::to_ansi(std::u16string_view text) {
  return code_page_.to_ansi(text);
}

std::u16string ConsolePlatform::from_ansi(std::string_view bytes) {
  return code_page_.from_ansi(bytes);
}

std::u16string ConsolePlatform::from_utf8(std::string_view bytes) { return decode_utf8(bytes); }

}  // namespace morvex
