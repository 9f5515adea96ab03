// The order list button: the displayed assembly's catalogue parts, counted
// and saved where the designer says, and one message of what came of it.
#ifndef MORVEX_ORDERLIST_RUN_ORDER_LIST_H
#define MORVEX_ORDERLIST_RUN_ORDER_LIST_H

#include <string>

#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

inline constexpr char16_t kOrderListDialogTitle[] = u"Save Morvex Order List";

// The name the save dialog offers: <displayed part>_order.csv in the
// displayed part's folder (only the name when the part has no file name).
std::u16string offered_order_list_name(const std::u16string& displayed_part_file);

// The save dialog's settings, offering the name given.
OpenFileDialogSettings order_list_dialog_settings(const std::u16string& offered);

// Runs inside an open host session. Walks the displayed assembly; without
// catalogue parts it says so and writes nothing. Otherwise it asks through
// the save dialog where to save the list and writes that one file; a
// cancelled dialog or a refused write changes nothing and says why. The
// designer is told one message at the end.
void run_order_list(Host& host, Platform& platform);

}  // namespace morvex

#endif
