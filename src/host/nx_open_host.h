// The Host over the raw NX Open calls of nx_open.h, made through a table
// filled when the invocation started.
#ifndef MORVEX_HOST_NX_OPEN_HOST_H
#define MORVEX_HOST_NX_OPEN_HOST_H

#include <memory>

#include "host/host.h"
#include "host/host_call_observer.h"
#include "host/nx_open_calls.h"
#include "platform/platform.h"

namespace morvex {

// calls: every entry filled; they must outlive the Host. platform gives the
// code-page conversion and must outlive it too, as must the observer, told
// of every call when given. (The class is the source file's own, so that a
// new call changes host.h and nx_open_host.cpp only.)
std::unique_ptr<Host> make_nx_open_host(const NxOpenCalls& calls, Platform& platform,
                                        HostCallObserver* observer = nullptr);

}  // namespace morvex

#endif
