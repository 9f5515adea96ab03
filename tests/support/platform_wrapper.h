// The product's forwarding Platform, under the name the doubles use.
#ifndef MORVEX_TESTS_SUPPORT_PLATFORM_WRAPPER_H
#define MORVEX_TESTS_SUPPORT_PLATFORM_WRAPPER_H

#include "platform/platform_wrapper.h"

namespace morvex::testing {
using morvex::PlatformWrapper;
}  // namespace morvex::testing

#endif
