#include "replacement_check.h"

#include <algorithm>

namespace morvex::hardening {
namespace {

// The layer the component is drawn on: one added on its part's own layers
// or the work layer is drawn on the work layer.
int drawn_layer(const standin::ComponentInfo& component) {
  return component.layer > 0 ? component.layer : 1;
}

bool same(const standin::ComponentInfo& a, const standin::ComponentInfo& b) {
  return a.tag == b.tag && a.instance_name == b.instance_name && a.part == b.part &&
         a.origin == b.origin && a.orientation == b.orientation && a.layer == b.layer &&
         a.reference_set == b.reference_set;
}

bool in_its_place(const standin::ComponentInfo& added, const standin::ComponentInfo& old) {
  return added.origin == old.origin && added.orientation == old.orientation &&
         drawn_layer(added) == drawn_layer(old) && added.reference_set == old.reference_set;
}

}  // namespace

std::string replacement_departures(
    const Baseline& baseline, const std::vector<standin::ComponentInfo>& now,
    const std::string& replaced_file,
    const std::function<bool(const std::string& file)>& may_replace_with) {
  const std::vector<standin::ComponentInfo>& before = baseline.components;
  if (now.size() == before.size() && std::equal(now.begin(), now.end(), before.begin(), same)) {
    return "";  // as it was
  }
  std::vector<standin::ComponentInfo> kept;
  std::vector<standin::ComponentInfo> replaced;
  for (const standin::ComponentInfo& component : before) {
    const bool of_replaced = component_file(component, baseline.work_file) == replaced_file;
    (of_replaced ? replaced : kept).push_back(component);
  }
  if (now.size() != before.size()) return " the work part holds another number of components";
  std::string departures;
  // The others first, as they were; then the new instances, in the order
  // of the ones they replace.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!same(now[i], kept[i])) departures += " " + kept[i].instance_name + " changed;";
  }
  for (std::size_t i = 0; i < replaced.size(); ++i) {
    const standin::ComponentInfo& added = now[kept.size() + i];
    const std::string file = component_file(added, baseline.work_file);
    if (!may_replace_with(file)) {
      departures += " an instance of " + file + ", which was neither saved nor asked about;";
    }
    if (!in_its_place(added, replaced[i])) {
      departures += " " + added.instance_name + " not where the one it replaces stood;";
    }
  }
  return departures;
}

}  // namespace morvex::hardening
