// Components as the replacement sees them: a component's instance and
// layer, and taking it out (the occurrences below a part occurrence are
// calls_occurrence.cpp's). A component of the work part has one tag, which
// stands for its instance and for its occurrence in the part that holds it.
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
