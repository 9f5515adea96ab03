/*
 * Turns a finished order list into the bytes of a CSV file, held in one string. The header and the
 * lines go through the same row builder, which quotes a field only where its content demands it.
 */
#include "orderlist/order_list_csv.h"

#include <string_view>

#include "common/text.h"

namespace morvex {
namespace {

void append_field(std::string& row, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char byte : field) {
    // The field 5" pin comes out as "5"" pin".
    if (byte == '"') row += '"';
    row += byte;
  }
  row += '"';
}

void append_row(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    append_field(out, field);
  }
  out += "\r\n";
}

}  // namespace

std::string order_list_csv(const OrderList& list) {
  std::string out = "\xEF\xBB\xBF";
  append_row(out, {"Order code", "Part name", "Brand", "Material", "Delivery", "Quantity"});
  for (const OrderLine& line : list.lines) {
    // The fields are views of temporary strings that live until this call returns, so append_row
    // must copy them and keep none.
    append_row(out,
               {to_utf8(line.order_code), to_utf8(line.part_name), to_utf8(line.brand),
                to_utf8(line.material), to_utf8(line.delivery), std::to_string(line.quantity)});
  }
  return out;
}

}  // namespace morvex
