// The two entry points NX looks up in the library.
#include <memory>

#include "entry/menu_button.h"
#include "entry/session_frame.h"
#include "host/nx_open_calls.h"
#include "host/nx_open_host.h"
#include "platform/host_functions.h"
#include "platform/make_platform.h"

#ifdef _WIN32
#define MORVEX_EXPORT __declspec(dllexport)
#else
#define MORVEX_EXPORT __attribute__((visibility("default")))
#endif

// The parameter text names the menu button chosen (morvex.men); the return
// code is never written.
extern "C" MORVEX_EXPORT void ufusr(char* param, int* /*retcode*/, int param_len) {
  try {
    const morvex::ImportKind kind = morvex::import_kind_of(param, param_len);
    // The host's calls first: without all of them nothing of the host is
    // touched, not even the session. The libraries outlive everything that
    // calls them and are released before NX unloads this library.
    const morvex::HostLibraries libraries;
    morvex::NxOpenCalls calls;
    const auto find = [&libraries](const char* name) { return libraries.find(name); };
    if (const char* missing = morvex::bind_nx_open_calls(calls, find)) {
      morvex::show_cannot_run_message(morvex::missing_host_call_message(missing));
      return;
    }
    std::unique_ptr<morvex::Platform> platform = morvex::make_platform();
    const std::unique_ptr<morvex::Host> host_owner = morvex::make_nx_open_host(calls, *platform);
    morvex::Host& host = *host_owner;
    morvex::run_session(host, *platform, kind);
  } catch (...) {
    // Not even the platform could be made; the host must never see it.
  }
}

// 1: unload the library as soon as the invocation has returned.
extern "C" MORVEX_EXPORT int ufusr_ask_unload(void) { return 1; }
