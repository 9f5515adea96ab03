#ifndef MORVEX_PLATFORM_MAKE_PLATFORM_H
#define MORVEX_PLATFORM_MAKE_PLATFORM_H

#include <memory>

#include "platform/platform.h"

namespace morvex {

// The platform of this flavour: Win32 on Windows, the console on Linux.
std::unique_ptr<Platform> make_platform();

}  // namespace morvex

#endif
