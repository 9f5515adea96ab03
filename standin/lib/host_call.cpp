/*
 * Does the bookkeeping around one host call. The constructor counts the call against the fault
 * rules and clears the last refusal; the destructor writes the journal entry from what the call
 * gathered in between.
 */
#include "host_call.h"

#include <cstring>

#include "code_page.h"

namespace morvex::standin {

HostCall::HostCall(const char* name) : session_(Session::instance()), name_(name) {
  // Counted before the session check in run_call, so a call refused for lack of a session also
  // uses up a number of a "NAME#K" rule.
  injected_ = session_.faults().next_call_fails(name_);
  recorded_ = session_.journal().records(name_);
  session_.last_refusal() = CallRefusal{};
}

HostCall::~HostCall() {
  // An exception leaving a destructor would end the process.
  try {
    if (!recorded_) return;
    nlohmann::ordered_json entry;
    entry["call"] = name_;
    entry["args"] = args_.is_null() ? nlohmann::ordered_json::object() : std::move(args_);
    if (!result_.is_null()) entry["result"] = std::move(result_);
    if (outputs_.is_object()) {
      for (auto& [key, value] : outputs_.items()) entry[key] = std::move(value);
    }
    if (injected_) entry["injected"] = true;
    session_.journal().write(name_, entry);
  } catch (...) {
    // The journal is for people; a line that cannot be written is lost.
  }
}

void HostCall::text_arg(const char* key, const char* host_text) {
  if (!recorded_) return;
  if (host_text == nullptr) {
    args_[key] = nullptr;
  } else {
    args_[key] = utf8_from_host(host_text);
  }
}

bool copy_out(const std::string& utf8, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  const std::string text = host_from_utf8(utf8);
  // The size is measured in host bytes plus the terminator: 131 bytes need a buffer of 132.
  if (text.size() + 1 > size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace morvex::standin
