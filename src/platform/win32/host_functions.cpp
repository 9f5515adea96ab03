// The host's calls on Windows: exported by NX's two libraries, taken as
// the host process has them or loaded by their bare names for the
// invocation.
#include "platform/host_functions.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/module_identity.h"
#include "platform/win32/wide_text.h"

namespace morvex {
namespace {

// In the order they are searched.
const wchar_t* const kHostLibraries[] = {L"libufun.dll", L"libugopenint.dll"};

}  // namespace

HostLibraries::HostLibraries() {
  libraries_.reserve(std::size(kHostLibraries));
  for (const wchar_t* name : kHostLibraries) {
    Library library;
    library.module = GetModuleHandleW(name);
    if (library.module == nullptr) {
      library.module = LoadLibraryW(name);
      library.loaded_here = library.module != nullptr;
    }
    if (library.module != nullptr) libraries_.push_back(library);
  }
}

HostLibraries::~HostLibraries() {
  for (const Library& library : libraries_) {
    if (library.loaded_here) FreeLibrary(static_cast<HMODULE>(library.module));
  }
}

HostFunction HostLibraries::find(const char* name) const {
  for (const Library& library : libraries_) {
    if (const FARPROC found = GetProcAddress(static_cast<HMODULE>(library.module), name)) {
      return reinterpret_cast<HostFunction>(found);
    }
  }
  return nullptr;
}

void show_cannot_run_message(const std::u16string& text) {
  const std::u16string caption = win32::this_module_title();
  MessageBoxW(nullptr, win32::wide(text), win32::wide(caption), MB_OK | MB_ICONERROR);
}

}  // namespace morvex
