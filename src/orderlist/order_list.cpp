#include "orderlist/order_list.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace morvex {
namespace {

std::u16string text_or_empty(Host& host, tag_t part, const char* title) {
  return host.read_text_attribute(part, title).value_or(std::u16string());
}

// The catalogue data of a part, or nothing when no import made it.
std::optional<OrderLine> catalogue_data(Host& host, tag_t part) {
  std::optional<std::u16string> order_code = host.read_text_attribute(part, "Zu_Order");
  if (!order_code || order_code->empty()) return std::nullopt;
  OrderLine line;
  line.order_code = std::move(*order_code);
  line.part_name = text_or_empty(host, part, "Zu_PartName");
  line.brand = text_or_empty(host, part, "Zu_Brand");
  line.material = text_or_empty(host, part, "Zu_Material");
  line.delivery = text_or_empty(host, part, "Zu_Delivery");
  return line;
}

}  // namespace

OrderList collect_order_list(Host& host, tag_t assembly) {
  OrderList list;
  const tag_t root = host.ask_root_part_occ(assembly);
  if (root == NULL_TAG) return list;

  std::unordered_map<tag_t, std::optional<OrderLine>> parts_read;
  std::map<std::u16string, OrderLine> by_code;
  // Depth first without recursion: an assembly may be nested deeply.
  std::vector<tag_t> waiting = host.ask_part_occ_children(root);
  while (!waiting.empty()) {
    const tag_t occurrence = waiting.back();
    waiting.pop_back();
    const tag_t part = host.ask_prototype_of_occ(occurrence);
    if (part == NULL_TAG) {
      ++list.not_loaded;
      continue;
    }
    auto read = parts_read.find(part);
    if (read == parts_read.end()) read = parts_read.emplace(part, catalogue_data(host, part)).first;
    if (read->second) {
      OrderLine& line = by_code.try_emplace(read->second->order_code, *read->second).first->second;
      ++line.quantity;
      ++list.parts;
    }
    std::vector<tag_t> children = host.ask_part_occ_children(occurrence);
    waiting.insert(waiting.end(), children.begin(), children.end());
  }
  list.lines.reserve(by_code.size());
  for (auto& entry : by_code) list.lines.push_back(std::move(entry.second));
  return list;
}

}  // namespace morvex
