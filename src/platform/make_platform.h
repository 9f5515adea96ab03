#ifndef MORVEX_PLATFORM_MAKE_PLATFORM_H
#define MORVEX_PLATFORM_MAKE_PLATFORM_H

#include <memory>

#include "platform/platform.h"

namespace morvex {

// The platform of this flavour: Win32 on Windows, the console on Linux.
std::unique_ptr<Platform> make_platform();

// The same platform converting with another Windows code page than the
// thread's own: on Windows the thread takes a locale whose ANSI code page it
// is, on Linux it stands in for MORVEX_CODEPAGE. Nothing when this system
// has no such code page (on Windows: no locale with it as its ANSI code
// page, which is also the case for UTF-8, 65001).
std::unique_ptr<Platform> make_platform_for_code_page(int code_page);

}  // namespace morvex

#endif
