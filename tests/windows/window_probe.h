// Finding and working the windows that a modal call shows on the test's main
// thread, from a helper thread: bounded polling for the window, reading its
// controls, pressing its buttons and keys.
#ifndef MORVEX_TESTS_WINDOWS_WINDOW_PROBE_H
#define MORVEX_TESTS_WINDOWS_WINDOW_PROBE_H

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace morvex::testing {

// How long a dialog may take to appear under Wine, which starts slowly.
inline constexpr DWORD kWindowWaitMilliseconds = 30000;

// A visible top-level window of the thread whose title is the given text,
// polled for until it appears or the time runs out (then nullptr).
HWND wait_for_window(DWORD thread_id, const std::u16string& title,
                     DWORD limit_milliseconds = kWindowWaitMilliseconds);
// A visible top-level window of another process with the given title.
HWND wait_for_process_window(DWORD process_id, const std::u16string& title,
                             DWORD limit_milliseconds = kWindowWaitMilliseconds);
// Any visible top-level window of the thread other than the excluded one.
HWND wait_for_other_window(DWORD thread_id, HWND excluded,
                           DWORD limit_milliseconds = kWindowWaitMilliseconds);
// Waits until the window is gone; false when it is still there.
bool wait_until_gone(HWND window, DWORD limit_milliseconds = kWindowWaitMilliseconds);

std::u16string text_of(HWND window);
// The direct children of a window whose class is class_name, in order.
std::vector<HWND> children_of_class(HWND parent, const std::u16string& class_name);
// The first window of the class anywhere below the parent, or nullptr.
HWND descendant_of_class(HWND parent, const std::u16string& class_name);
// Polls until the condition holds or the time runs out; answers the last
// result.
bool wait_until(const std::function<bool()>& condition,
                DWORD limit_milliseconds = kWindowWaitMilliseconds);
// The icon shown by the window's icon control, or nullptr.
HICON shown_icon(HWND dialog);

// Presses a button as a click would, without waiting for the answer.
void press(HWND button);
// Types a key into the thread's active window through the system's input.
void press_key(HWND window, WORD virtual_key);
// The close button of the title bar.
void close_by_title_bar(HWND window);

// The window that owns a dialog (nullptr: none), and whether that window
// can be used while the dialog shows.
struct OwnerView {
  HWND owner = nullptr;
  bool owner_usable = true;
};
OwnerView owner_view_of(HWND dialog);

// A hidden top-level window of the calling thread, standing in for NX's
// main window as the owner of dialogs.
class HiddenWindow {
 public:
  HiddenWindow();
  ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND get() const { return window_; }

 private:
  HWND window_;
};

// Runs the part of a test that answers a dialog on a thread of its own, and
// waits for it when the test's modal call has returned. When the work
// answers false (it did not get its dialog answered), every window of the
// main thread is closed, so that a failing test cannot hang.
class DialogHelper {
 public:
  explicit DialogHelper(std::function<bool(DWORD main_thread)> work);
  ~DialogHelper();
  DialogHelper(const DialogHelper&) = delete;
  DialogHelper& operator=(const DialogHelper&) = delete;

  void join();

 private:
  std::thread thread_;
};

}  // namespace morvex::testing

#endif
