// The update prompt: an OK/Cancel message box whose two buttons a CBT hook
// relabels as the box is activated.
#include <windows.h>

#include "platform/win32/module_identity.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

// The installed hook and the labels its procedure writes. Module-wide because
// Windows calls the procedure with nothing of ours; one prompt at a time.
struct ButtonHook {
  HHOOK handle = nullptr;
  const wchar_t* ok_label = nullptr;
  const wchar_t* cancel_label = nullptr;
};
ButtonHook button_hook;

// Relabels the first window activated on this thread, the message box, and
// removes itself. Every event goes ahead (0), and none is passed on.
LRESULT CALLBACK rename_buttons_hook(int code, WPARAM wparam, LPARAM /*lparam*/) {
  if (code == HCBT_ACTIVATE) {
    const HWND box = reinterpret_cast<HWND>(wparam);
    SetDlgItemTextW(box, IDOK, button_hook.ok_label);
    SetDlgItemTextW(box, IDCANCEL, button_hook.cancel_label);
    UnhookWindowsHookEx(button_hook.handle);
    button_hook.handle = nullptr;
  }
  return 0;
}

// Installs the hook for the calling thread; removes it again, if the box was
// never activated, when the prompt is over.
class InstalledButtonHook {
 public:
  InstalledButtonHook(const std::u16string& ok_label, const std::u16string& cancel_label) {
    button_hook.ok_label = win32::wide(ok_label);
    button_hook.cancel_label = win32::wide(cancel_label);
    button_hook.handle =
        SetWindowsHookExW(WH_CBT, rename_buttons_hook, win32::this_module(), GetCurrentThreadId());
  }
  ~InstalledButtonHook() {
    if (button_hook.handle) UnhookWindowsHookEx(button_hook.handle);
    button_hook = ButtonHook{};
  }
  InstalledButtonHook(const InstalledButtonHook&) = delete;
  InstalledButtonHook& operator=(const InstalledButtonHook&) = delete;
};

}  // namespace

int Win32Platform::show_update_prompt(const UpdatePrompt& prompt) {
  InstalledButtonHook hook(prompt.ok_label, prompt.cancel_label);
  return MessageBoxW(static_cast<HWND>(dialog_owner_), win32::wide(prompt.text),
                     win32::wide(prompt.caption), prompt.style);
}

}  // namespace morvex
