// Components as the replacement sees them: the occurrences below a part
// occurrence, a component's instance and layer, and taking it out. The
// stand-in keeps one tag per component, which stands for its instance and
// for its occurrence in the part that holds it.
#include <vector>

#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

namespace {

// The layer a component is drawn on. One added on its part's own layers
// (-1) or on the work layer (0) is drawn on the stand-in's work layer, 1.
int layer_of(const Component& component) { return component.layer > 0 ? component.layer : 1; }

}  // namespace

extern "C" {

int UF_ASSEM_ask_part_occ_children(tag_t part_occurrence, tag_t** child_part_occurrences) {
  return run_call<int>("UF_ASSEM_ask_part_occ_children", -kNotInitialized, [&](HostCall& call) {
    call.arg("part_occurrence", part_occurrence);
    if (child_part_occurrences == nullptr) return -kBadArgument;
    *child_part_occurrences = nullptr;
    if (call.injected()) return -kInjectedFailure;
    Session& session = call.session();
    Part* part = session.find_root_occurrence(part_occurrence);
    if (part == nullptr) {
      const auto [parent, component] = session.find_component(part_occurrence);
      if (component == nullptr) return -kNoSuchObject;
      part = session.find_part_by_file(component->file);
      if (part == nullptr) return 0;  // its part is not loaded: nothing below it
    }
    std::vector<unsigned> children;
    children.reserve(part->content.components.size());
    for (const Component& component : part->content.components) children.push_back(component.tag);
    *child_part_occurrences = session.memory().new_tag_array(children);
    call.out("children", children);
    return static_cast<int>(children.size());
  });
}

tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occurrence) {
  return run_call<tag_t>("UF_ASSEM_ask_inst_of_part_occ", NULL_TAG, [&](HostCall& call) -> tag_t {
    call.arg("part_occurrence", part_occurrence);
    if (call.injected()) return NULL_TAG;
    const auto [parent, component] = call.session().find_component(part_occurrence);
    return component == nullptr ? NULL_TAG : component->tag;
  });
}

int UF_ASSEM_remove_instance(tag_t instance) {
  return run_call<int>("UF_ASSEM_remove_instance", kNotInitialized, [&](HostCall& call) {
    call.arg("instance", instance);
    if (call.injected()) return kInjectedFailure;
    return call.session().remove_component(instance) ? 0 : kNoSuchObject;
  });
}

int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_p_t disp_props) {
  return run_call<int>("UF_OBJ_ask_display_properties", kNotInitialized, [&](HostCall& call) {
    call.arg("object", object);
    if (disp_props == nullptr) return kBadArgument;
    *disp_props = UF_OBJ_disp_props_t{};
    if (call.injected()) return kInjectedFailure;
    const auto [parent, component] = call.session().find_component(object);
    // The stand-in draws nothing but components.
    if (component == nullptr) return kNoSuchObject;
    disp_props->layer = layer_of(*component);
    call.out("layer", disp_props->layer);
    return 0;
  });
}

}  // extern "C"
