// The table of NX Open calls filled from the linker's symbols instead of a
// lookup in the host process: for programs that link a host library
// themselves (the in-process tests and benchmarks on the stand-in, a check
// build against NX's own libraries). The plug-in never uses it.
#ifndef MORVEX_HOST_LINKED_NX_OPEN_CALLS_H
#define MORVEX_HOST_LINKED_NX_OPEN_CALLS_H

#include "host/nx_open_calls.h"

namespace morvex {

NxOpenCalls linked_nx_open_calls();

}  // namespace morvex

#endif
