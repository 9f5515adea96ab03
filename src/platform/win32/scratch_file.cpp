#include "platform/scratch_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstdint>

namespace morvex {

std::FILE* open_scratch_file() {
  std::array<wchar_t, MAX_PATH + 1> folder{};
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return nullptr;
  // GetTempFileNameW makes the file under a name nobody holds (it creates
  // it, failing on a name taken, and tries the next), so no other process
  // can be handed it; it is then opened once more to go when it is closed.
  std::array<wchar_t, MAX_PATH> name{};
  if (GetTempFileNameW(folder.data(), L"mvx", 0, name.data()) == 0) return nullptr;
  HANDLE handle =
      CreateFileW(name.data(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(name.data());
    return nullptr;
  }
  const int descriptor =
      _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (descriptor == -1) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "r+b");
  if (file == nullptr) _close(descriptor);
  return file;
}

}  // namespace morvex
