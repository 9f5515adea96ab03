#ifndef MORVEX_ENTRY_SESSION_FRAME_H
#define MORVEX_ENTRY_SESSION_FRAME_H

#include "driver/import_observer.h"
#include "driver/run_import.h"
#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// One invocation: open the host session, refuse to run without a work part,
// run the import with its dialogs owned by NX's main window, close the
// session. Nothing thrown leaves it: the user is
// told in plain words that the import stopped.
void run_session(Host& host, Platform& platform) noexcept;
// The same, the import telling the observer as it goes.
void run_session(Host& host, Platform& platform, ImportObserver& observer) noexcept;
// The same, running the import the menu button asks for.
void run_session(Host& host, Platform& platform, ImportKind kind) noexcept;
void run_session(Host& host, Platform& platform, ImportKind kind,
                 ImportObserver& observer) noexcept;

}  // namespace morvex

#endif
