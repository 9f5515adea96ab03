// The NX Open calls of nx_open.h as one table of function pointers. The
// plug-in imports no host library: when an invocation starts, the table is
// filled by looking every call up by name in the host process, and
// NxOpenHost calls through it. The pointers' types are those of the
// declarations in nx_open.h.
#ifndef MORVEX_HOST_NX_OPEN_CALLS_H
#define MORVEX_HOST_NX_OPEN_CALLS_H

#include <functional>
#include <string>

#include "host/nx_open.h"
#include "platform/host_functions.h"

namespace morvex {

struct NxOpenCalls {
// The member's own name cannot stand in parentheses.
#define MORVEX_NX_OPEN_MEMBER(name) \
  decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_MEMBER)
#undef MORVEX_NX_OPEN_MEMBER
};

using HostFunctionFinder = std::function<HostFunction(const char* name)>;

// Fills every entry of the table through find, in the order of the list.
// Answers the name of the first call that find did not find, or null when
// all were found. Nothing found is called.
const char* bind_nx_open_calls(NxOpenCalls& calls, const HostFunctionFinder& find);

// What the designer is told when a call is missing.
std::u16string missing_host_call_message(const char* call_name);

}  // namespace morvex

#endif
