// The host's calls on Windows: exported by one of the libraries the host
// process has already loaded, NX's two or the stand-in's. Their reference
// counts are left alone; nothing is loaded.
#include "platform/host_functions.h"

#include <windows.h>

#include "platform/win32/module_identity.h"
#include "platform/win32/wide_text.h"

namespace morvex {
namespace {

// In the order they are searched.
const wchar_t* const kHostLibraries[] = {L"libufun.dll", L"libugopenint.dll", L"nxstandin.dll"};

}  // namespace

HostFunction find_host_function(const char* name) {
  for (const wchar_t* library : kHostLibraries) {
    const HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) continue;
    if (const FARPROC found = GetProcAddress(module, name)) {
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
