/*
 * Fills a table of host function pointers by looking each name up, and words the message for a
 * name that was not found. One list macro drives both the table's members and the lookups, so the
 * two cannot drift apart.
 */
#include "host/nx_open_calls.h"

namespace morvex {

const char* bind_nx_open_calls(NxOpenCalls& calls, const HostFunctionFinder& find) {
  const char* missing = nullptr;
  // Every entry is looked up, so that the table never holds a stale pointer.
#define MORVEX_NX_OPEN_BIND(name)                                \
  {                                                              \
    const HostFunction found = find(#name);                      \
    calls.name = reinterpret_cast<decltype(calls.name)>(found);  \
    if (found == nullptr && missing == nullptr) missing = #name; \
  }
  MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_BIND)
#undef MORVEX_NX_OPEN_BIND
  return missing;
}

std::u16string missing_host_call_message(const char* call_name) {
  std::u16string text = u"Morvex cannot run in this NX: the call ";
  // Widening one char at a time is right for ASCII only, which the listed names are.
  for (const char* c = call_name; *c != '\0'; ++c) text.push_back(static_cast<char16_t>(*c));
  text += u" was not found.";
  return text;
}

}  // namespace morvex
