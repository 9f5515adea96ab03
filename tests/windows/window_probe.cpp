/*
 * Finds windows by enumerating them again and again until one matches or a time limit passes, then
 * reads or answers them. A search record travels by address through the enumeration's LPARAM, and
 * the callback leaves its result in it. Lookups of child controls run once without waiting, so the
 * parent window must be found first. Clicks and close requests are posted, not sent, so the caller
 * is not held up while a dialog reacts. DialogHelper runs such work beside a modal call and must
 * be built on the thread that makes that call.
 */
#include "window_probe.h"

namespace morvex::testing {
namespace {

constexpr DWORD kPollMilliseconds = 10;

// Fields left at their defaults restrict nothing. The title is only pointed to, so the caller's
// string must outlive the search.
struct Search {
  const std::u16string* title = nullptr;
  HWND excluded = nullptr;
  DWORD process_id = 0;  // 0: any
  HWND found = nullptr;
};

BOOL CALLBACK match_window(HWND window, LPARAM search_address) {
  auto& search = *reinterpret_cast<Search*>(search_address);
  if (window == search.excluded || !IsWindowVisible(window)) return TRUE;
  if (search.process_id != 0) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process_id) return TRUE;
  }
  // The title must match in full. It is compared last, after the cheaper tests have dropped most
  // windows.
  if (search.title && text_of(window) != *search.title) return TRUE;
  search.found = window;
  // FALSE ends the enumeration, so the first match is the one kept.
  return FALSE;
}

HWND poll(DWORD thread_id, Search search, DWORD limit_milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + limit_milliseconds;
  for (;;) {
    EnumThreadWindows(thread_id, match_window, reinterpret_cast<LPARAM>(&search));
    // The limit is checked after a look, so even a limit of 0 looks once.
    if (search.found || GetTickCount64() >= deadline) return search.found;
    Sleep(kPollMilliseconds);
  }
}

struct ChildSearch {
  std::u16string class_name;
  HWND parent = nullptr;  // nullptr: at any depth
  std::vector<HWND> found;
};

std::u16string class_of(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(name));
}

BOOL CALLBACK match_child(HWND window, LPARAM search_address) {
  auto& search = *reinterpret_cast<ChildSearch*>(search_address);
  // EnumChildWindows also visits grandchildren and deeper windows, so direct children have to be
  // picked out by their parent.
  if ((!search.parent || GetParent(window) == search.parent) &&
      class_of(window) == search.class_name) {
    search.found.push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK close_window(HWND window, LPARAM) {
  // Hidden windows are passed over, which leaves a HiddenWindow owner alone.
  if (IsWindowVisible(window)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

HWND wait_for_window(DWORD thread_id, const std::u16string& title, DWORD limit_milliseconds) {
  Search search;
  search.title = &title;
  return poll(thread_id, search, limit_milliseconds);
}

HWND wait_for_process_window(DWORD process_id, const std::u16string& title,
                             DWORD limit_milliseconds) {
  Search search;
  search.title = &title;
  search.process_id = process_id;
  const ULONGLONG deadline = GetTickCount64() + limit_milliseconds;
  for (;;) {
    // EnumWindows covers the top-level windows of all threads, as the caller knows only the
    // process; match_window filters by its id.
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount64() >= deadline) return search.found;
    Sleep(kPollMilliseconds);
  }
}

HWND wait_for_other_window(DWORD thread_id, HWND excluded, DWORD limit_milliseconds) {
  Search search;
  search.excluded = excluded;
  return poll(thread_id, search, limit_milliseconds);
}

bool wait_until_gone(HWND window, DWORD limit_milliseconds) {
  // A window that is merely hidden still counts as there; it has to be destroyed.
  return wait_until([window] { return !IsWindow(window); }, limit_milliseconds);
}

std::u16string text_of(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra unit holds the terminating zero, which the resize then cuts off: "&Later" has length
  // 6, gets a buffer of 7 and ends with 6. A failed read gives an empty string.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

std::vector<HWND> children_of_class(HWND parent, const std::u16string& class_name) {
  ChildSearch search{class_name, parent, {}};
  EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND descendant_of_class(HWND parent, const std::u16string& class_name) {
  ChildSearch search{class_name, nullptr, {}};
  EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&search));
  return search.found.empty() ? nullptr : search.found.front();
}

bool wait_until(const std::function<bool()>& condition, DWORD limit_milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + limit_milliseconds;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMilliseconds);
  }
}

HICON shown_icon(HWND dialog) {
  for (HWND control : children_of_class(dialog, u"Static")) {
    // The type is a number within the masked bits, not a flag, so it is compared as a whole.
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      return reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    }
  }
  return nullptr;
}

void press(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void press_key(HWND window, WORD virtual_key) {
  // SendInput names no target and goes to whatever has the keyboard focus, so the window must come
  // to the front first.
  SetForegroundWindow(window);
  INPUT keys[2] = {};
  keys[0].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = virtual_key;
  keys[1] = keys[0];
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

void close_by_title_bar(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

OwnerView owner_view_of(HWND dialog) {
  OwnerView view;
  view.owner = GetWindow(dialog, GW_OWNER);
  // A modal dialog disables its owner while it shows; a dialog without an owner counts as usable.
  view.owner_usable = view.owner == nullptr || IsWindowEnabled(view.owner) != FALSE;
  return view;
}

HiddenWindow::HiddenWindow()
    : window_(CreateWindowExW(0, L"STATIC", L"NX's main window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 480, nullptr, nullptr, nullptr, nullptr)) {}

HiddenWindow::~HiddenWindow() {
  // Windows lets only the creating thread destroy a window, so the object must end on the thread
  // that built it.
  if (window_) DestroyWindow(window_);
}

// The thread id is captured while the constructor runs, so it is the builder's id and not the new
// thread's.
DialogHelper::DialogHelper(std::function<bool(DWORD main_thread)> work)
    : thread_([work = std::move(work), main_thread = GetCurrentThreadId()] {
        if (!work(main_thread)) EnumThreadWindows(main_thread, close_window, 0);
      }) {}

DialogHelper::~DialogHelper() { join(); }

void DialogHelper::join() {
  // The check allows an explicit join before the destructor's; destroying a thread that is still
  // joinable would end the program.
  if (thread_.joinable()) thread_.join();
}

}  // namespace morvex::testing
