#include "entry/session_frame.h"

#include <exception>
#include <new>
#include <string>

#include "driver/run_import.h"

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
  try {
    if (host.initialize() != 0) return;
  } catch (...) {
    return;
  }
  try {
    if (host.ask_work_part() == NULL_TAG) {
      host.message("Please open prt file!");
    } else {
      run_import(host, platform);
    }
  } catch (const std::bad_alloc&) {
    tell_import_stopped(host, "out of memory.");
  } catch (const std::exception& error) {
    tell_import_stopped(host, error.what());
  } catch (...) {
    tell_import_stopped(host, "an unexpected error.");
  }
  try {
    host.terminate();
  } catch (...) {
  }
}

}  // namespace morvex
