// Occurrences: the parts an assembly shows at every level, one level at a
// time, and the part each occurrence shows.
#include <string>
#include <vector>

#include "host/nx_open.h"
#include "host_call.h"
#include "part_names.h"

using namespace morvex::standin;

namespace {

// The part an occurrence shows: the assembly of a root occurrence, the
// loaded part a component names; null when there is none.
Part* shown_part(Session& session, tag_t occurrence) {
  if (Part* root = session.find_root_occurrence(occurrence)) return root;
  const Component* component = session.component_of_occurrence(occurrence);
  if (component == nullptr) return nullptr;
  return session.find_part_by_key(name_key(component->file));
}

bool is_occurrence(Session& session, tag_t occurrence) {
  return session.find_root_occurrence(occurrence) != nullptr ||
         session.component_of_occurrence(occurrence) != nullptr;
}

}  // namespace

extern "C" {

int UF_ASSEM_ask_part_occ_children(tag_t part_occur, tag_t** child_part_occs) {
  return run_call<int>("UF_ASSEM_ask_part_occ_children", 0, [&](HostCall& call) {
    call.arg("part_occur", part_occur);
    if (child_part_occs == nullptr) return 0;
    *child_part_occs = nullptr;
    // The count is all NX answers: a failure hands no children.
    if (call.injected()) return 0;
    Session& session = call.session();
    if (!is_occurrence(session, part_occur)) {
      call.error("no part occurrence");
      return 0;
    }
    Part* shown = shown_part(session, part_occur);
    if (shown == nullptr) return 0;  // its part is not loaded
    std::vector<tag_t> component_tags;
    for (const Component& component : shown->content.components) {
      component_tags.push_back(component.tag);
    }
    std::vector<tag_t> children;
    for (const tag_t component : component_tags) {
      children.push_back(session.child_occurrence(part_occur, component));
    }
    *child_part_occs = session.memory().new_tag_array(children);
    call.out("child_part_occs", children);
    return static_cast<int>(children.size());
  });
}

tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence) {
  return run_call<tag_t>("UF_ASSEM_ask_prototype_of_occ", NULL_TAG, [&](HostCall& call) -> tag_t {
    call.arg("occurrence", occurrence);
    if (call.injected()) return NULL_TAG;
    Part* shown = shown_part(call.session(), occurrence);
    return shown == nullptr ? NULL_TAG : shown->tag;
  });
}

}  // extern "C"
