// The catalogue parts of an assembly, counted at every level and grouped by
// order code: what the designer orders from the vendor.
#ifndef MORVEX_ORDERLIST_ORDER_LIST_H
#define MORVEX_ORDERLIST_ORDER_LIST_H

#include <string>
#include <vector>

#include "host/host.h"

namespace morvex {

// One order code: the catalogue data an import wrote onto its part, and how
// many occurrences of parts of that code the assembly holds.
struct OrderLine {
  std::u16string order_code;  // Zu_Order
  std::u16string part_name;   // Zu_PartName
  std::u16string brand;       // Zu_Brand
  std::u16string material;    // Zu_Material
  std::u16string delivery;    // Zu_Delivery
  long long quantity = 0;
};

struct OrderList {
  // By order code, in the order of its UTF-16 units.
  std::vector<OrderLine> lines;
  // Occurrences of catalogue parts: the quantities' sum.
  long long parts = 0;
  // Occurrences whose part is not loaded: what they are cannot be read, and
  // they are not counted.
  long long not_loaded = 0;
  // Occurrences of parts whose attributes NX refused to read: whether they
  // are catalogue parts is not known, and they are not counted.
  long long unread = 0;
};

// Walks every occurrence below the assembly's root occurrence, each level
// through its parent: a sub-assembly placed twice counts its parts twice.
// A part that an import made carries a non-empty Zu_Order; parts of one
// order code take the other data from the first of them found. The
// attributes of each part are read once, however often it occurs. A part
// without components (no root occurrence) holds no catalogue parts.
OrderList collect_order_list(Host& host, tag_t assembly);

}  // namespace morvex

#endif
