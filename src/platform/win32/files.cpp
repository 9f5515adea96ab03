// Files and folders: attributes, creation, existence, deletion, identity,
// reading.
#include <windows.h>

#include <algorithm>
#include <string>

#include "common/case_rule.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

// Does the platform's file and folder work with Win32 calls and turns failure into false, null or
// an empty optional; file_attributes instead passes on the system's own value. Open handles sit in
// small owning objects, so each early return closes them. HandleFile takes over a handle that must
// be valid, since its destructor closes it unchecked; open_for_reading tests it first.
// IdentityHandle may hold a failed open, which identify then reports as false.
class HandleFile final : public SequentialFile {
 public:
  explicit HandleFile(HANDLE handle) : handle_(handle) {}
  ~HandleFile() override { CloseHandle(handle_); }
  HandleFile(const HandleFile&) = delete;
  HandleFile& operator=(const HandleFile&) = delete;

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    // ReadFile counts in a DWORD, so one call is capped at 1 GiB and the cast cannot cut a 64-bit
    // size: a request for 5 GiB asks for 1 GiB. The caller must go by the returned count and call
    // again for the rest.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) return std::nullopt;
    // Zero for a non-empty request on a disk file means its end; an empty optional means the read
    // failed.
    return got;
  }

  std::optional<std::uint64_t> size() override {
    // A console or a pipe has no size.
    LARGE_INTEGER size{};
    if (GetFileType(handle_) != FILE_TYPE_DISK || !GetFileSizeEx(handle_, &size)) {
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
  }

 private:
  HANDLE handle_;
};

// A handle that asks nothing of the file's contents and shares it fully,
// so that it can be had whoever else holds the file open; folders too.
// With kOwnEntry a link or other reparse point is examined itself, not what
// it points to.
enum class Follow { kLinks, kOwnEntry };

class IdentityHandle {
 public:
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder. A failed open is kept as
  // INVALID_HANDLE_VALUE and shows up only in identify.
  explicit IdentityHandle(const std::u16string& path, Follow follow = Follow::kLinks)
      : handle_(CreateFileW(win32::wide(path), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS |
                                (follow == Follow::kOwnEntry ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                            nullptr)) {}
  ~IdentityHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  IdentityHandle(const IdentityHandle&) = delete;
  IdentityHandle& operator=(const IdentityHandle&) = delete;

  bool identify(BY_HANDLE_FILE_INFORMATION& information) const {
    return handle_ != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle_, &information);
  }

 private:
  HANDLE handle_;
};

// A failed query also answers false, so false does not prove that the handle is a file.
bool is_directory(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::uint32_t Win32Platform::file_attributes(const std::u16string& path) {
  // On failure this is INVALID_FILE_ATTRIBUTES, all bits set, so callers must compare with that
  // before testing single bits.
  return GetFileAttributesW(win32::wide(path));
}

// These three calls hand the system the path in the thread's ANSI code
// page, through the A functions, as the import always has: a character the
// code page cannot hold reaches the system as the code page's stand-in.
bool Win32Platform::create_directory(const std::u16string& path) {
  const std::optional<std::string> narrow = to_ansi(path);
  return narrow && CreateDirectoryA(narrow->c_str(), nullptr) != 0;
}

bool Win32Platform::exists(const std::u16string& path) {
  const std::optional<std::string> narrow = to_ansi(path);
  return narrow && GetFileAttributesA(narrow->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Platform::delete_file(const std::u16string& path) {
  return DeleteFileW(win32::wide(path)) != 0;
}

std::optional<FileIdentity> Win32Platform::file_identity(const std::u16string& path) {
  // A link is identified as itself here, while is_same_file follows links to their targets.
  const IdentityHandle handle(path, Follow::kOwnEntry);
  BY_HANDLE_FILE_INFORMATION information{};
  if (!handle.identify(information)) return std::nullopt;
  // The index comes in two 32-bit halves. The high one is widened before the shift, as shifting a
  // 32-bit value by 32 is undefined; high 2 and low 5 give 0x200000005.
  return FileIdentity{
      information.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

namespace {

// A text FindFirstFileExW can take between two "*" as itself.
bool is_plain_pattern_text(std::u16string_view text) {
  return !text.empty() && text.find_first_of(u"*?<>\"\\/:") == std::u16string_view::npos;
}

}  // namespace

std::optional<std::vector<std::u16string>> Win32Platform::folder_entries(
    const std::u16string& folder, std::u16string_view stem_ending) {
  std::u16string pattern = folder;
  if (!pattern.empty() && pattern.back() != u'\\' && pattern.back() != u'/') pattern += u'\\';
  // The system matches the pattern in its folder's index; it matches the
  // short 8.3 names too, so what it finds is judged again by the long name.
  pattern += is_plain_pattern_text(stem_ending) ? u"*" + std::u16string(stem_ending) + u"*" : u"*";
  WIN32_FIND_DATAW found{};
  struct Search {
    HANDLE handle;
    ~Search() {
      if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
  } search{FindFirstFileExW(win32::wide(pattern), FindExInfoBasic, &found, FindExSearchNameMatch,
                            nullptr, FIND_FIRST_EX_LARGE_FETCH)};
  std::vector<std::u16string> names;
  if (search.handle == INVALID_HANDLE_VALUE) {
    // A folder that is there but holds no name that matches.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(win32::wide(folder));
    const bool folder_stands =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (error == ERROR_FILE_NOT_FOUND && folder_stands) return names;
    return std::nullopt;
  }
  do {
    std::u16string name = win32::from_wide(found.cFileName);
    if (name != u"." && name != u".." && stem_ends_with_ignoring_case(name, stem_ending)) {
      names.push_back(std::move(name));
    }
  } while (FindNextFileW(search.handle, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return names;
}

bool Win32Platform::is_same_file(const std::u16string& a, const std::u16string& b) {
  // Both handles stay open through the comparison, as a file index is only sure to be unique while
  // its file is open.
  const IdentityHandle first(a);
  const IdentityHandle second(b);
  BY_HANDLE_FILE_INFORMATION first_information{};
  BY_HANDLE_FILE_INFORMATION second_information{};
  // False also covers a path that cannot be opened, so it does not prove two different files.
  if (!first.identify(first_information) || !second.identify(second_information)) return false;
  return first_information.dwVolumeSerialNumber == second_information.dwVolumeSerialNumber &&
         first_information.nFileIndexHigh == second_information.nFileIndexHigh &&
         first_information.nFileIndexLow == second_information.nFileIndexLow;
}

std::unique_ptr<SequentialFile> Win32Platform::open_for_reading(const std::u16string& path) {
  const std::optional<std::string> narrow = to_ansi(path);
  if (!narrow) return nullptr;
  // Others may go on reading and writing the file meanwhile, as with the C
  // library's fopen.
  const HANDLE handle =
      CreateFileA(narrow->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  auto file = std::make_unique<HandleFile>(handle);
  if (is_directory(handle)) return nullptr;
  return file;
}

namespace {

// Why the system refused, in the designer's words.
std::u16string why_not_written(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return u"the folder or the file may not be written";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return u"the folder does not exist";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return u"the disk is full";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return u"another program has the file open";
    case ERROR_FILE_EXISTS:
      return u"another program made a file of that name meanwhile";
    default: {
      std::u16string digits;
      for (const char digit : std::to_string(error)) digits += static_cast<char16_t>(digit);
      return u"Windows answered error " + digits;
    }
  }
}

}  // namespace

namespace {

// Writes the bytes whole, to the disk itself, and closes the file; the
// error that stopped it, or 0.
DWORD write_and_close(HANDLE file, std::string_view bytes) {
  DWORD error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, wanted, &wrote, nullptr)) {
      error = GetLastError();
    } else {
      done += wrote;
    }
  }
  if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  return error;
}

// Replaces the file's content so that it holds the old content until the
// new is all written: the new is written beside it under a name where
// nothing stands, then put in its place.
FileWrite replace_file(const std::u16string& path, std::string_view bytes) {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::u16string beside;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    beside = path + u".morvex-" + win32::from_wide(std::to_wstring(GetCurrentProcessId()).c_str()) +
             u"-" + win32::from_wide(std::to_wstring(attempt).c_str());
    file = CreateFileW(win32::wide(beside), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      return {false, why_not_written(GetLastError())};
    }
  }
  if (file == INVALID_HANDLE_VALUE) return {false, why_not_written(ERROR_FILE_EXISTS)};
  DWORD error = write_and_close(file, bytes);
  if (error == 0 && !MoveFileExW(win32::wide(beside), win32::wide(path),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error == 0) return {true, {}};
  DeleteFileW(win32::wide(beside));
  return {false, why_not_written(error)};
}

}  // namespace

FileWrite Win32Platform::write_file(const std::u16string& path, std::string_view bytes) {
  const DWORD attributes = GetFileAttributesW(win32::wide(path));
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (existed && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return {false, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? u"a folder of that name is there"
                       : u"something other than a file is there"};
  }
  if (existed) return replace_file(path, bytes);
  // A new file is made only where nothing stands, so that what a failed
  // write leaves is its own to remove.
  const HANDLE file = CreateFileW(win32::wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {false, why_not_written(GetLastError())};
  const DWORD error = write_and_close(file, bytes);
  if (error == 0) return {true, {}};
  DeleteFileW(win32::wide(path));
  return {false, why_not_written(error)};
}

}  // namespace morvex
