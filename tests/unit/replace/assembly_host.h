// A work part in memory for the replacement's tests: its components, the
// parts they name (by file, each with its Zu_Order or none), the selection
// dialog's answer, undo marks that take the components back, and calls
// made to fail by their count.
#ifndef MORVEX_TESTS_UNIT_REPLACE_ASSEMBLY_HOST_H
#define MORVEX_TESTS_UNIT_REPLACE_ASSEMBLY_HOST_H

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/null_host.h"

namespace morvex::testing {

// Equality covers the occurrence tag too, so a component that was removed and added again with the
// same data does not equal its former self. Comparing whole lists therefore also shows whether
// anything was touched and not taken back.
struct HeldComponent {
  tag_t occurrence = NULL_TAG;
  std::u16string part_file;
  std::u16string reference_set;
  std::u16string instance_name;
  std::array<double, 3> origin{};
  // The identity applies only where the initialiser leaves this field out; an explicit {} in an
  // aggregate gives nine zeros.
  std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int layer = 1;
  bool operator==(const HeldComponent& other) const {
    return occurrence == other.occurrence && part_file == other.part_file &&
           reference_set == other.reference_set && instance_name == other.instance_name &&
           origin == other.origin && matrix == other.matrix && layer == other.layer;
  }
};

class AssemblyHost : public NullHost {
 public:
  static constexpr tag_t kWorkPart = 1;
  static constexpr tag_t kRootOccurrence = 2;

  // A part file loaded in the session, with the order code an import wrote.
  tag_t load(const std::u16string& file, std::optional<std::u16string> order) {
    // Parts and occurrences draw from one counter, so a part's tag is never also the tag of a held
    // component.
    const tag_t tag = next_tag_++;
    parts_[file] = tag;
    orders_[tag] = std::move(order);
    return tag;
  }
  // Overwrites the occurrence the caller passed, so tests can give 0, and appends at the end: the
  // list keeps the order of adding.
  tag_t hold(HeldComponent component) {
    component.occurrence = next_tag_++;
    components.push_back(component);
    return component.occurrence;
  }

  // What the host is told to answer.
  Selection selection;
  // The counters are raised before they are compared, so counting starts at 1 and 0 matches no
  // call.
  int fail_remove_at = 0;  // the K-th remove fails; 0: none
  int fail_add_at = 0;
  int throw_at_add = 0;  // the K-th add runs out of memory
  // A part file NX names no loaded part for (from the first time asked).
  std::optional<std::u16string> unnamed_file;
  bool fail_mark = false;
  bool fail_undo = false;
  bool fail_layer = false;

  // What happened.
  std::vector<HeldComponent> components;
  // Occurrences further down, in sub-assemblies: selectable, but not among
  // the work part's own children.
  std::vector<HeldComponent> deeper;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> marks;
  int removes = 0;
  int adds = 0;
  int undos = 0;

  void message(const char* text) override { messages.push_back(from_narrow(text)); }
  void message(const std::u16string& text) override { messages.push_back(text); }
  tag_t ask_work_part() override { return kWorkPart; }
  // The work part has a root occurrence only while it holds a component; once the last is removed
  // the answer is NULL_TAG.
  tag_t ask_root_part_occ(tag_t part) override {
    return part == kWorkPart && !components.empty() ? kRootOccurrence : NULL_TAG;
  }
  tag_t ask_part_tag(const std::u16string& file) override {
    // An empty optional equals no string, so without a test setting it this line holds back no
    // file.
    if (file == unnamed_file) return NULL_TAG;
    const auto found = parts_.find(file);
    return found == parts_.end() ? NULL_TAG : found->second;
  }
  std::optional<std::u16string> read_text_attribute(tag_t part, const char* title) override {
    const auto found = orders_.find(part);
    // Both an unknown part and one loaded without an order code end in nullopt; the latter has an
    // entry whose value is empty.
    if (std::string(title) != "Zu_Order" || found == orders_.end()) return std::nullopt;
    return found->second;
  }
  Selection select_object(char*, char*) override { return selection; }
  std::vector<tag_t> ask_part_occ_children(tag_t occurrence) override {
    std::vector<tag_t> children;
    if (occurrence != kRootOccurrence) return children;
    for (const HeldComponent& component : components) children.push_back(component.occurrence);
    return children;
  }
  std::optional<ComponentData> ask_component_data(tag_t occurrence) override {
    // The lookup also covers the deeper occurrences, so these give their data although
    // ask_part_occ_children does not list them.
    const HeldComponent* held = find(occurrence);
    if (held == nullptr) return std::nullopt;
    ComponentData data;
    data.part_file = held->part_file;
    data.reference_set = held->reference_set;
    data.instance_name = held->instance_name;
    std::copy(held->origin.begin(), held->origin.end(), data.origin);
    std::copy(held->matrix.begin(), held->matrix.end(), data.matrix);
    return data;
  }
  std::optional<int> ask_layer(tag_t object) override {
    const HeldComponent* held = find(object);
    if (held == nullptr || fail_layer) return std::nullopt;
    return held->layer;
  }
  int remove_component(tag_t occurrence) override {
    // A refused call counts as well and leaves the list alone. An occurrence that is not a direct
    // child, a deeper one included, is answered with 3.
    if (++removes == fail_remove_at) return 7;
    const auto found = std::find_if(components.begin(), components.end(), [&](const auto& held) {
      return held.occurrence == occurrence;
    });
    if (found == components.end()) return 3;
    components.erase(found);
    return 0;
  }
  int add_component(tag_t parent, const std::u16string& part_path,
                    const std::u16string& reference_set, const std::u16string& instance_name,
                    double origin[3], double orientation[6], int layer) override {
    // The count goes up here once for each call; the next check reads it without raising it again.
    // Both come before any change, so a failed add leaves no component behind.
    if (++adds == throw_at_add) throw std::bad_alloc();
    if (adds == fail_add_at || parent != kWorkPart) return 7;
    HeldComponent added;
    added.part_file = part_path;
    added.reference_set = reference_set;
    added.instance_name = instance_name;
    std::copy(origin, origin + 3, added.origin.begin());
    std::copy(orientation, orientation + 6, added.matrix.begin());
    // Z follows from X and Y.
    added.matrix[6] = orientation[1] * orientation[5] - orientation[2] * orientation[4];
    added.matrix[7] = orientation[2] * orientation[3] - orientation[0] * orientation[5];
    added.matrix[8] = orientation[0] * orientation[4] - orientation[1] * orientation[3];
    added.layer = layer;
    hold(added);
    return 0;
  }
  int set_visible_undo_mark_with_id(const std::u16string& name, UndoMark& mark_id) override {
    if (fail_mark) return 5;
    marks.push_back(name);
    // The mark keeps a copy of the components under its number, counted from 1. A refused mark is
    // neither listed nor saved.
    saved_[static_cast<int>(marks.size())] = components;
    mark_id = static_cast<int>(marks.size());
    return 0;
  }
  int undo_to_mark(UndoMark mark_id) override {
    ++undos;
    if (fail_undo || saved_.count(mark_id) == 0) return 5;
    // The old occurrence tags come back with the copy, so the list equals the one at the mark.
    // Counters and loaded parts are not taken back.
    components = saved_[mark_id];
    return 0;
  }

 private:
  static std::u16string from_narrow(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
  }
  // The pointer goes into one of the vectors and holds only until that vector changes.
  HeldComponent* find(tag_t occurrence) {
    for (std::vector<HeldComponent>* list : {&components, &deeper}) {
      for (HeldComponent& held : *list) {
        if (held.occurrence == occurrence) return &held;
      }
    }
    return nullptr;
  }
  std::map<std::u16string, tag_t> parts_;
  std::map<tag_t, std::optional<std::u16string>> orders_;
  std::map<int, std::vector<HeldComponent>> saved_;
  // Starts above the fixed tags of the work part and its root occurrence.
  tag_t next_tag_ = 10;
};

}  // namespace morvex::testing

#endif
