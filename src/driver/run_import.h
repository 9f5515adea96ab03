#ifndef MORVEX_DRIVER_RUN_IMPORT_H
#define MORVEX_DRIVER_RUN_IMPORT_H

#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// One import, from the file dialog to the last placed instance. Runs inside
// an open host session with a work part; everything it holds is released on
// every way out.
void run_import(Host& host, Platform& platform);

}  // namespace morvex

#endif
