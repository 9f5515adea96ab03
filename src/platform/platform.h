// Everything Morvex takes from Windows, behind one interface: the open-file
// dialog, the update prompt, the shell's "open", the class library's message
// box, local time, files and folders, and code-page conversion.
//
// Implementations: Win32 (platform/win32, the real facilities), console
// (platform/linux, for the stand-in host) and a scripted double in the tests.
// Nothing outside platform/win32 includes windows.h.
//
// Paths are Windows paths, in UTF-16 as the designer's text is; each
// implementation converts them as its system takes them. On Linux they live
// on a drive that maps to the root, as under Wine: Z:\home\me\item.dat is
// /home/me/item.dat.
#ifndef MORVEX_PLATFORM_PLATFORM_H
#define MORVEX_PLATFORM_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

// Values with the meaning Windows gives them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10u;
inline constexpr std::uint32_t kOfnReadOnly = 0x0001u;
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000u;
inline constexpr std::uint32_t kOfnAllowMultiSelect = 0x0200u;
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x0002u;
inline constexpr std::uint32_t kOfnNoChangeDir = 0x0008u;
inline constexpr std::uint32_t kOfnPathMustExist = 0x0800u;
inline constexpr unsigned kMbOkCancel = 0x1u;
inline constexpr unsigned kMbIconWarning = 0x30u;

// What attributes as GetFileAttributesW answers them say: something is
// there and it is a file (no folder), or it is a folder.
inline bool names_file(std::uint32_t attributes) {
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) == 0;
}
inline bool names_folder(std::uint32_t attributes) {
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) != 0;
}

struct FileFilter {
  std::u16string description;
  std::u16string pattern;  // e.g. u"*.dat"
};

struct OpenFileDialogSettings {
  std::u16string title;
  std::vector<FileFilter> filters;   // the first one is selected at the start
  std::u16string default_extension;  // without the dot; added to a name without one
  std::u16string initial_name;
  std::uint32_t flags = 0;  // OFN_* bits
};

// What writing a whole file came to: written, or why not, in the
// designer's words.
struct FileWrite {
  bool written = false;
  std::u16string why;
};

// An OK/Cancel message box whose two buttons are relabelled while it shows.
struct UpdatePrompt {
  std::u16string text;
  std::u16string caption;
  unsigned style = 0;  // MB_* bits
  std::u16string ok_label;
  std::u16string cancel_label;
};

struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;  // 0 to 23
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

// What tells one file from another however it is named: the volume serial
// number and file index on Windows, the device and inode on Linux.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// A file opened for reading its bytes in order.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;
  // Reads up to size bytes into buffer. Answers the number of bytes read,
  // 0 at the end of the file, or nothing when the read failed.
  virtual std::optional<std::size_t> read(char* buffer, std::size_t size) = 0;
  // The file's size in bytes as the system knows it now, without reading;
  // nothing when the file has none (a device) or it cannot be learnt.
  virtual std::optional<std::uint64_t> size() = 0;
};

// The caption of the question box: the product's name, as the designer knows
// it, whatever the library's file is called.
inline constexpr char16_t kQuestionBoxTitle[] = u"Morvex";

class Platform {
 public:
  virtual ~Platform() = default;

  // The open-file dialog, modal. Answers the full path of the chosen file,
  // or nothing when it was cancelled, closed or failed.
  virtual std::optional<std::u16string> choose_file_to_open(
      const OpenFileDialogSettings& settings) = 0;
  // The same dialog letting several files be chosen at once. Answers their
  // full paths in the order the dialog lists them; none when it was
  // cancelled, closed or failed.
  virtual std::vector<std::u16string> choose_files_to_open(
      const OpenFileDialogSettings& settings) = 0;

  // The save-file dialog, modal, with the settings' title, filters and
  // default extension, offering initial_name (a full path: the dialog
  // starts in its folder); with kOfnOverwritePrompt it asks before a file
  // that is there is chosen. Answers the full path chosen, or nothing when
  // it was cancelled, closed or failed.
  virtual std::optional<std::u16string> choose_file_to_save(
      const OpenFileDialogSettings& settings) = 0;

  // The window that owns the open-file dialog, the update prompt and the
  // message box from now on: NX's main window (an HWND on Windows), so that
  // they stay in front of it and NX waits while they are shown; null for
  // none. Set once an invocation, before the import; the console has no
  // windows and keeps nothing.
  virtual void set_dialog_owner(void* window) = 0;

  // Shows the prompt, modal. Answers kIdOk, kIdCancel
  // (also for Esc and the close button) or 0 when the box could not be
  // shown. No hook or other trace of the prompt outlives the call.
  virtual int show_update_prompt(const UpdatePrompt& prompt) = 0;

  // Hands the address to the shell's "open" verb. The result is not known.
  virtual void open_address(const std::u16string& address) = 0;

  // The class library's message box with one OK button; its caption is the
  // library's file name without extension. Returns when it was closed.
  virtual void show_message_box(const std::u16string& text) = 0;
  // A question box with Yes, No and Cancel, owned like the message box and
  // captioned kQuestionBoxTitle. Answers kIdYes, kIdNo, kIdCancel (also for
  // Esc and the close button) or 0 when the box could not be shown.
  virtual int ask_yes_no_cancel(const std::u16string& text) = 0;

  virtual LocalTime local_time() = 0;

  // GetFileAttributesW: the attribute bits, or kInvalidFileAttributes.
  virtual std::uint32_t file_attributes(const std::u16string& path) = 0;
  // CreateDirectoryA on the path in the code page; false when it failed or
  // the path cannot be converted.
  virtual bool create_directory(const std::u16string& path) = 0;
  // Whether anything stands under the path in the code page: a file, a
  // folder, a link (a dangling one too) or another reparse point, judged
  // without following links (a path that cannot be converted: no). A name
  // is free only where this answers false.
  virtual bool exists(const std::u16string& path) = 0;
  // DeleteFileW; true when the file was removed. A link is removed itself,
  // never what it points to.
  virtual bool delete_file(const std::u16string& path) = 0;
  // The identity of what stands under the path itself, a link not followed;
  // nothing when nothing stands there or it cannot be examined.
  virtual std::optional<FileIdentity> file_identity(const std::u16string& path) = 0;
  // The names of the entries of a folder ("." and ".." left out) whose stem
  // ends with stem_ending, letter case ignored as the system ignores it
  // (stem_ends_with_ignoring_case); every name for an empty text. In no
  // particular order; nothing when the folder cannot be listed. The system
  // is asked for the names that match where it can answer that, so that the
  // few names that matter in a large folder cost no pass over the others.
  virtual std::optional<std::vector<std::u16string>> folder_entries(
      const std::u16string& folder, std::u16string_view stem_ending) = 0;
  // Whether the two paths name one and the same file, judged by the file
  // itself (volume and file index on Windows, device and inode on Linux),
  // however the paths are spelled. True only when both exist and are one
  // file; false when either names nothing or cannot be examined.
  virtual bool is_same_file(const std::u16string& a, const std::u16string& b) = 0;
  // Writes bytes as the whole content of the file at path: makes it, or
  // replaces what a file there holds. Anything but a file standing there is
  // refused, and a file this call made is removed again when the write
  // fails.
  virtual FileWrite write_file(const std::u16string& path, std::string_view bytes) = 0;
  // Opens the path in the code page for reading bytes. Answers nothing when
  // it cannot be opened (missing, a folder, no permission, a path that
  // cannot be converted).
  virtual std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) = 0;

  // The thread's ANSI code page. to_ansi replaces what the code page cannot
  // hold by its default character; it answers nothing only when the
  // conversion itself failed. from_ansi never fails: a byte the code page
  // does not define still becomes a character, as on Windows.
  virtual std::optional<std::string> to_ansi(std::u16string_view text) = 0;
  virtual std::u16string from_ansi(std::string_view bytes) = 0;
  // UTF-8 to UTF-16; invalid sequences become U+FFFD.
  virtual std::u16string from_utf8(std::string_view bytes) = 0;
};

}  // namespace morvex

#endif
