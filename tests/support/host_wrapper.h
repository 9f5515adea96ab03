// The product's forwarding Host, under the name the doubles use.
#ifndef MORVEX_TESTS_SUPPORT_HOST_WRAPPER_H
#define MORVEX_TESTS_SUPPORT_HOST_WRAPPER_H

#include "host/host_wrapper.h"

namespace morvex::testing {
using morvex::HostWrapper;
}  // namespace morvex::testing

#endif
