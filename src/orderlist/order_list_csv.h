// The order list as a file: comma-separated values as RFC 4180 writes them,
// in UTF-8 with a byte-order mark, so that a spreadsheet reads any letters.
#ifndef MORVEX_ORDERLIST_ORDER_LIST_CSV_H
#define MORVEX_ORDERLIST_ORDER_LIST_CSV_H

#include <string>

#include "orderlist/order_list.h"

namespace morvex {

// A header row ("Order code", "Part name", "Brand", "Material", "Delivery",
// "Quantity"), then a row for each line in the list's order, each row ended
// by CR LF. A field holding a comma, a double quote, CR or LF is quoted, its
// double quotes doubled.
std::string order_list_csv(const OrderList& list);

}  // namespace morvex

#endif
