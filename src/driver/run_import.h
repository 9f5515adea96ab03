#ifndef MORVEX_DRIVER_RUN_IMPORT_H
#define MORVEX_DRIVER_RUN_IMPORT_H

#include "driver/import_observer.h"
#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// What the menu button that started the import asks for.
enum class ImportKind {
  // One download file, instances at picked points: the import as it has
  // always been, also when no button or an unknown one started it.
  single,
  // One download file, instances at picked coordinate systems, turned to
  // their axes.
  oriented,
  // Several download files chosen at once, one import each in the
  // dialog's order, instances at picked points; each import's end, whatever
  // it is, leads on to the next, but memory running out ends that file
  // and leaves the rest untried. When more than one file was chosen, the
  // designer is told at the end how many of them were imported: made into
  // a part that reached placement (whether or not instances were placed).
  several,
  // No import: the catalogue parts of the displayed assembly, counted into
  // an order list (orderlist/run_order_list.h), which the session frame
  // runs in the import's place.
  order_list,
  // A component of the work part that an import made, selected first; then
  // one download file, whose part replaces every instance of the
  // component's part in the work part instead of being placed.
  replace,
};

// What the designer is told when memory ran out during an import.
inline constexpr const char* kOutOfMemoryMessage = "Morvex stopped the import: out of memory.";

// One import, from the file dialog to the last placed instance. Runs inside
// an open host session with a work part; everything it holds is released on
// every way out.
void run_import(Host& host, Platform& platform);
// The same import, telling the observer as it goes.
void run_import(Host& host, Platform& platform, ImportObserver& observer);
// The import the button asks for; the observer is told of each file's
// import in turn (its lines, names and end).
void run_import(Host& host, Platform& platform, ImportKind kind, ImportObserver& observer);

}  // namespace morvex

#endif
