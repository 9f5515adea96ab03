#ifndef MORVEX_DRIVER_RUN_IMPORT_H
#define MORVEX_DRIVER_RUN_IMPORT_H

#include "driver/import_observer.h"
#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// One import, from the file dialog to the last placed instance. Runs inside
// an open host session with a work part; everything it holds is released on
// every way out.
void run_import(Host& host, Platform& platform);
// The same import, telling the observer as it goes.
void run_import(Host& host, Platform& platform, ImportObserver& observer);

}  // namespace morvex

#endif
