/*
 * Tallies an assembly's catalogue parts by walking its occurrences with an explicit stack. Each
 * occurrence leads to its part, whose attributes decide whether it adds to a line, to a counter of
 * what could not be told, or to nothing. One map keeps what was read of each part, another gathers
 * the lines by order code.
 */
#include "orderlist/order_list.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace morvex {
namespace {

// What a part's attributes tell: its catalogue data, nothing when no import
// made it, or that NX refused a read of them (what it is is not known).
struct PartData {
  bool refused = false;
  std::optional<OrderLine> line;
};

PartData catalogue_data(Host& host, tag_t part) {
  PartData data;
  const auto text_of = [&](const char* title) {
    Host::TextAttributeRead read = host.read_text_attribute_as_answered(part, title);
    data.refused = data.refused || read.refused;
    return std::move(read.text);
  };
  std::optional<std::u16string> order_code = text_of("Zu_Order");
  if (data.refused || !order_code || order_code->empty()) return data;
  OrderLine line;
  line.order_code = std::move(*order_code);
  line.part_name = text_of("Zu_PartName").value_or(std::u16string());
  line.brand = text_of("Zu_Brand").value_or(std::u16string());
  line.material = text_of("Zu_Material").value_or(std::u16string());
  line.delivery = text_of("Zu_Delivery").value_or(std::u16string());
  // One refused read among the five drops the whole line, so the part counts as unread; an
  // attribute that is merely absent gives an empty text.
  if (!data.refused) data.line = std::move(line);
  return data;
}

}  // namespace

OrderList collect_order_list(Host& host, tag_t assembly) {
  OrderList list;
  const tag_t root = host.ask_root_part_occ(assembly);
  if (root == NULL_TAG) return list;

  std::unordered_map<tag_t, PartData> parts_read;
  std::map<std::u16string, OrderLine> by_code;
  // Depth first without recursion: an assembly may be nested deeply.
  std::vector<tag_t> waiting = host.ask_part_occ_children(root);
  while (!waiting.empty()) {
    const tag_t occurrence = waiting.back();
    waiting.pop_back();
    const tag_t part = host.ask_prototype_of_occ(occurrence);
    if (part == NULL_TAG) {
      // Going on from here also leaves this occurrence's children unasked.
      ++list.not_loaded;
      continue;
    }
    auto read = parts_read.find(part);
    if (read == parts_read.end()) read = parts_read.emplace(part, catalogue_data(host, part)).first;
    if (read->second.refused) ++list.unread;
    if (const std::optional<OrderLine>& data = read->second.line) {
      // A new code's line starts at quantity 0, so its first occurrence makes it 1 and a second 2.
      OrderLine& line = by_code.try_emplace(data->order_code, *data).first->second;
      ++line.quantity;
      ++list.parts;
    }
    std::vector<tag_t> children = host.ask_part_occ_children(occurrence);
    // The last child is taken first: of siblings A and B sharing a new order code, B's part
    // supplies the line's data.
    waiting.insert(waiting.end(), children.begin(), children.end());
  }
  list.lines.reserve(by_code.size());
  for (auto& entry : by_code) list.lines.push_back(std::move(entry.second));
  return list;
}

}  // namespace morvex
