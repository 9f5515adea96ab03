// A host that holds an assembly as NX shows it: occurrences, each of a
// part (or of none, when the part is not loaded) with its children, and
// parts with text attributes. Counts the attribute reads of each part and
// keeps the messages.
#ifndef MORVEX_TESTS_UNIT_ORDERLIST_ASSEMBLY_HOST_H
#define MORVEX_TESTS_UNIT_ORDERLIST_ASSEMBLY_HOST_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "null_host.h"

namespace morvex::testing {

class AssemblyHost : public NullHost {
 public:
  struct Occurrence {
    tag_t part = NULL_TAG;
    std::vector<tag_t> children;
  };

  tag_t displayed = NULL_TAG;
  std::u16string displayed_file;
  std::map<tag_t, tag_t> root_occurrences;  // by part
  std::map<tag_t, Occurrence> occurrences;
  std::map<tag_t, std::map<std::string, std::u16string>> attributes;  // by part
  std::map<tag_t, int> reads;                                         // by part
  std::set<std::pair<tag_t, std::string>> refused_reads;              // part and title
  std::vector<std::u16string> messages;

  // A part of an import: the catalogue data as an import writes it.
  void catalogue_part(tag_t part, const std::u16string& order_code,
                      const std::u16string& name = u"Ejector pin") {
    attributes[part] = {{"Zu_Order", order_code},
                        {"Zu_PartName", name},
                        {"Zu_Brand", u"Meusburger"},
                        {"Zu_Material", u"1.2210"},
                        {"Zu_Delivery", u"ex stock"}};
  }
  // An occurrence of the part below the parent occurrence, with a new tag.
  tag_t place(tag_t parent, tag_t part) {
    const tag_t tag = next_tag_++;
    occurrences[tag].part = part;
    occurrences[parent].children.push_back(tag);
    return tag;
  }
  // The root occurrence of an assembly part, made on first use.
  tag_t root_of(tag_t part) {
    auto [found, made] = root_occurrences.try_emplace(part, next_tag_);
    if (made) occurrences[next_tag_++].part = part;
    return found->second;
  }

  tag_t ask_display_part() override { return displayed; }
  std::u16string ask_part_name(tag_t part) override {
    return part == displayed ? displayed_file : std::u16string();
  }
  tag_t ask_root_part_occ(tag_t part) override {
    const auto found = root_occurrences.find(part);
    return found == root_occurrences.end() ? NULL_TAG : found->second;
  }
  std::vector<tag_t> ask_part_occ_children(tag_t occurrence) override {
    const auto found = occurrences.find(occurrence);
    return found == occurrences.end() ? std::vector<tag_t>() : found->second.children;
  }
  tag_t ask_prototype_of_occ(tag_t occurrence) override {
    const auto found = occurrences.find(occurrence);
    return found == occurrences.end() ? NULL_TAG : found->second.part;
  }
  std::optional<std::u16string> read_text_attribute(tag_t object, const char* title) override {
    ++reads[object];
    const auto part = attributes.find(object);
    if (part == attributes.end()) return std::nullopt;
    const auto value = part->second.find(title);
    if (value == part->second.end()) return std::nullopt;
    return value->second;
  }
  // A read NX refuses: of the title of that part.
  TextAttributeRead read_text_attribute_as_answered(tag_t object, const char* title) override {
    if (refused_reads.count({object, title}) != 0) {
      ++reads[object];
      return {true, std::nullopt};
    }
    return Host::read_text_attribute_as_answered(object, title);
  }
  void message(const char* fixed_text) override { messages.push_back(from_ascii(fixed_text)); }
  void message(const std::u16string& text) override { messages.push_back(text); }

 private:
  tag_t next_tag_ = 1000;
};

}  // namespace morvex::testing

#endif
