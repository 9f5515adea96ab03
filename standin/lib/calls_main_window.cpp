// NX's main window, which owns the dialogs of a user function.
#include "host/nx_open.h"
#include "host_call.h"
#include "main_window.h"

using namespace morvex::standin;

extern "C" {

// Fails as NX without its interface answers: no window.
void* UF_UI_get_default_parent(void) {
  return run_call<void*>("UF_UI_get_default_parent", nullptr, [](HostCall& call) -> void* {
    if (call.injected()) return nullptr;
    return main_window();
  });
}

}  // extern "C"
