// The shell's "open" and the class library's message box.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/com_support.h"
#include "platform/win32/module_identity.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {

void Win32Platform::open_address(const std::u16string& address) {
  // Some of the shell's handlers are COM objects and need an apartment.
  win32::ComApartment apartment;
  ShellExecuteW(nullptr, L"open", win32::wide(address), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Platform::show_message_box(const std::u16string& text) {
  const std::u16string caption = win32::this_module_title();
  MessageBoxW(static_cast<HWND>(dialog_owner_), win32::wide(text), win32::wide(caption), MB_OK);
}

}  // namespace morvex
