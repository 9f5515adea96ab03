#include "entry/session_frame.h"

#include <new>
#include <string>

#include "driver/run_import.h"
#include "orderlist/run_order_list.h"

namespace morvex {
namespace {

void tell_import_stopped(Host& host, const char* reason) noexcept {
  try {
    std::string text = "Morvex stopped the import: ";
    text += reason;
    host.message(text.c_str());
  } catch (...) {
    // Nothing more can be said; the session is still closed.
  }
}

}  // namespace

void run_session(Host& host, Platform& platform) noexcept {
  ImportObserver nobody;
  run_session(host, platform, nobody);
}

void run_session(Host& host, Platform& platform, ImportObserver& observer) noexcept {
  run_session(host, platform, ImportKind::single, observer);
}

void run_session(Host& host, Platform& platform, ImportKind kind) noexcept {
  ImportObserver nobody;
  run_session(host, platform, kind, nobody);
}

void run_session(Host& host, Platform& platform, ImportKind kind,
                 ImportObserver& observer) noexcept {
  try {
    if (host.initialize() != 0) return;
  } catch (...) {
    return;
  }
  try {
    if (host.ask_work_part() == NULL_TAG) {
      host.message("Please open prt file!");
    } else {
      // NX's main window owns what the import shows: NX waits while the
      // import holds its parts, and the dialogs stay in front of it.
      platform.set_dialog_owner(host.default_parent());
      if (kind == ImportKind::order_list) {
        run_order_list(host, platform);
      } else {
        run_import(host, platform, kind, observer);
      }
    }
  } catch (const std::bad_alloc&) {
    try {
      host.message(kOutOfMemoryMessage);
    } catch (...) {
    }
  } catch (...) {
    // What a library says in its exceptions is meant for programmers.
    tell_import_stopped(host, "an internal error occurred.");
  }
  try {
    host.terminate();
  } catch (...) {
  }
}

}  // namespace morvex
