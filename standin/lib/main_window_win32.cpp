// A hidden top-level window standing in for NX's main window.
#include <windows.h>

#include "main_window.h"

namespace morvex::standin {
namespace {

constexpr wchar_t kClassName[] = L"MorvexStandInMainWindow";

HMODULE this_module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&main_window), &module);
  return module;
}

// The window class and the window, removed again when the process ends.
class HiddenWindow {
 public:
  HiddenWindow() : module_(this_module()) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = module_;
    window_class.lpszClassName = kClassName;
    if (RegisterClassW(&window_class) == 0) return;
    registered_ = true;
    // Never shown: an owner need not be visible.
    window_ = CreateWindowExW(0, kClassName, L"NX stand-in", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 480, nullptr, nullptr, module_, nullptr);
  }
  ~HiddenWindow() {
    if (window_) DestroyWindow(window_);
    if (registered_) UnregisterClassW(kClassName, module_);
  }
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND get() const { return window_; }

 private:
  HMODULE module_;
  bool registered_ = false;
  HWND window_ = nullptr;
};

}  // namespace

void* main_window() {
  static const HiddenWindow window;
  return window.get();
}

}  // namespace morvex::standin
