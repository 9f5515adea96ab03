// The product's host that does nothing, under the name the doubles use.
#ifndef MORVEX_TESTS_SUPPORT_NULL_HOST_H
#define MORVEX_TESTS_SUPPORT_NULL_HOST_H

#include "host/null_host.h"

namespace morvex::testing {
using morvex::NullHost;
}  // namespace morvex::testing

#endif
