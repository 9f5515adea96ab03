// The session calls: opening and closing, messages, releasing host memory.
#include <cstdio>

#include "code_page.h"
#include "common/terminal_text.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

extern "C" {

int UF_initialize(void) {
  return run_call<int>(
      "UF_initialize", kInternalError,
      [](HostCall& call) {
        if (call.injected()) return kInjectedFailure;
        ++call.session().open_sessions();
        ++call.session().counts().opened;
        // Each invocation of a user function may set its own marks.
        call.session().marks_this_invocation() = 0;
        return 0;
      },
      false);
}

int UF_terminate(void) {
  return run_call<int>(
      "UF_terminate", kInternalError,
      [](HostCall& call) {
        if (call.injected()) return kInjectedFailure;
        // Keeps the number of open sessions from dropping below zero when a terminate has no
        // matching initialise; such a call is not counted as closed either.
        if (call.session().open_sessions() == 0) return kNotInitialized;
        --call.session().open_sessions();
        ++call.session().counts().closed;
        return 0;
      },
      false);
}

// Releasing never fails, whatever the fault rules say: memory that the host
// kept would only hide the plug-in's own mistakes.
void UF_free(void* data) {
  // Uses HostCall directly instead of run_call, as there is no status to return, and does not ask
  // for an injected failure.
  HostCall call("UF_free");
  call.arg("data", data == nullptr ? "null" : "pointer");
  call.session().memory().free_block(data);
}

void UF_free_string_array(int n_strings, char** string_array) {
  HostCall call("UF_free_string_array");
  call.arg("n_strings", n_strings);
  // Only null or pointer is recorded, because an address would differ from run to run.
  call.arg("string_array", string_array == nullptr ? "null" : "pointer");
  call.session().memory().free_string_array(n_strings, string_array);
}

int uc1601(const char* message, int option) {
  return run_call<int>("uc1601", kNotInitialized, [&](HostCall& call) {
    call.text_arg("message", message);
    call.arg("option", option);
    if (call.injected()) return kInjectedFailure;
    if (message == nullptr) return kBadArgument;
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    std::printf("[NX] %s\n", morvex::escape_control_characters(utf8_from_host(message)).c_str());
    std::fflush(stdout);
    return 0;
  });
}

}  // extern "C"
