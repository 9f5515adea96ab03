// What every host call does around its own work: count it against the
// fault rules, refuse it outside a session, keep exceptions from reaching
// the plug-in, and write its journal entry (its arguments and outputs are
// kept only when the entry goes somewhere).
#ifndef MORVEX_STANDIN_HOST_CALL_H
#define MORVEX_STANDIN_HOST_CALL_H

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "session.h"

namespace morvex::standin {

class HostCall {
 public:
  explicit HostCall(const char* name);
  ~HostCall();
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

  Session& session() { return session_; }
  // Whether a fault rule makes this call fail.
  bool injected() const { return injected_; }

  template <class T>
  void arg(const char* key, const T& value) {
    if (recorded_) args_[key] = value;
  }
  // A text from the plug-in, in the code page; null stays null.
  void text_arg(const char* key, const char* host_text);
  template <class T>
  void out(const char* key, const T& value) {
    if (recorded_) outputs_[key] = value;
  }
  template <class T>
  void result(const T& value) {
    if (recorded_) result_ = value;
  }
  // A window handle: only whether there is one is written.
  void result(void* window) {
    if (recorded_) result_ = window != nullptr ? "window" : "none";
  }
  void error(const std::string& why) {
    session_.last_refusal().error = why;
    if (recorded_) outputs_["error"] = why;
  }
  // What failed to evaluate in a model update.
  void errors(const std::vector<std::string>& each) {
    session_.last_refusal().errors = each;
    out("errors", each);
  }

 private:
  Session& session_;
  std::string name_;
  bool injected_ = false;
  bool recorded_ = false;
  // Null until the first argument or output of a recorded call: most calls
  // go nowhere, and an empty object is an allocation.
  nlohmann::ordered_json args_;
  nlohmann::ordered_json result_;
  nlohmann::ordered_json outputs_;
};

// Runs one host call. `refused` is answered outside a session (when the
// call needs one) and when the body throws.
template <class R, class Body>
R run_call(const char* name, R refused, Body body, bool needs_session = true) {
  HostCall call(name);
  try {
    if (needs_session && call.session().open_sessions() == 0) {
      call.error("no session: UF_initialize first");
      call.result(refused);
      return refused;
    }
    const R value = body(call);
    call.result(value);
    return value;
  } catch (const std::exception& error) {
    call.error(std::string("internal error: ") + error.what());
  } catch (...) {
    call.error("internal error");
  }
  std::fprintf(stderr, "[stand-in] %s failed inside the host\n", name);
  call.result(refused);
  return refused;
}

// Host text of a UTF-8 text, copied into a fixed output buffer with its
// terminator. False (and an empty buffer) when it does not fit.
bool copy_out(const std::string& utf8, char* buffer, std::size_t size);

}  // namespace morvex::standin

#endif
