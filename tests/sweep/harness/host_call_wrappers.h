// The table of NX Open calls the harness hands Morvex: every call of the
// list passes a wrapper of ours on its way to the stand-in, which logs it
// (host_call_log.h) and, for some, looks at what it does.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_WRAPPERS_H
#define MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_WRAPPERS_H

#include "host/nx_open_calls.h"

namespace morvex::hardening {

NxOpenCalls logged_nx_open_calls();

}  // namespace morvex::hardening

#endif
