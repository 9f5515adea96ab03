// The shell's "open", the class library's message box and the question box.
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

int Win32Platform::ask_yes_no_cancel(const std::u16string& text) {
  const std::u16string caption = kQuestionBoxTitle;
  // Yes, No and Cancel are what MessageBoxW answers; so is 0 for a box that
  // could not be shown.
  return MessageBoxW(static_cast<HWND>(dialog_owner_), win32::wide(text), win32::wide(caption),
                     MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace morvex
