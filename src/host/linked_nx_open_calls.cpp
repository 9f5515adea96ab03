/*
 * Expands the call list into one address assignment per entry.
 */
#include "host/linked_nx_open_calls.h"

namespace morvex {

NxOpenCalls linked_nx_open_calls() {
  NxOpenCalls calls;
// Table member and global host function must share one name.
#define MORVEX_NX_OPEN_LINK(name) calls.name = &::name;
  MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_LINK)
#undef MORVEX_NX_OPEN_LINK
  return calls;
}

}  // namespace morvex
