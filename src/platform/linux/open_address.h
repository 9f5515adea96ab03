// The shell's "open" on Linux: the address is always shown, and handed to
// xdg-open when it is on PATH and MORVEX_NO_OPEN is not set (tests and
// scripted sessions set it to keep browsers away).
#ifndef MORVEX_PLATFORM_LINUX_OPEN_ADDRESS_H
#define MORVEX_PLATFORM_LINUX_OPEN_ADDRESS_H

#include <string>

#include "platform/linux/console.h"

namespace morvex {

// Starts xdg-open without a shell, as a grandchild that is not ours to wait
// for, so that neither a browser that xdg-open waits on nor a zombie is left
// with the host. Returns without waiting for xdg-open.
void open_address_with_desktop(Console& console, const std::string& address);

}  // namespace morvex

#endif
