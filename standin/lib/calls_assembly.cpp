// Assemblies: the work part, occurrences, components, adding instances.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "load_status.h"
#include "part_file.h"
#include "part_names.h"
#include "part_update.h"
#include "path_mapping.h"

using namespace morvex::standin;

namespace {

// Gives every output a neutral value: empty names, a zero origin, identity matrices. The caller
// runs it ahead of its argument checks, so a call that fails leaves no old buffer contents behind,
// and for the same reason each pointer is tested on its own here.
void clear_component_outputs(char* part_name, char* refset_name, char* instance_name,
                             double origin[3], double csys_matrix[9], double transform[4][4]) {
  if (part_name != nullptr) part_name[0] = '\0';
  if (refset_name != nullptr) refset_name[0] = '\0';
  if (instance_name != nullptr) instance_name[0] = '\0';
  if (origin != nullptr) std::memset(origin, 0, 3 * sizeof(double));
  if (csys_matrix != nullptr) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(csys_matrix, identity, sizeof identity);
  }
  if (transform != nullptr) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) transform[row][column] = row == column ? 1 : 0;
    }
  }
}

// The rotation's columns are the component's axes, the last column its
// origin.
void fill_transform(const Component& component, double transform[4][4]) {
  // The orientation holds the three axes one after the other, so axis 1, row 2 reads
  // orientation[5] and lands in transform[2][1]. The bottom row is not written: it keeps the 0 0 0
  // 1 that clear_component_outputs put there.
  for (int axis = 0; axis < 3; ++axis) {
    for (int row = 0; row < 3; ++row) transform[row][axis] = component.orientation[axis * 3 + row];
  }
  for (int row = 0; row < 3; ++row) transform[row][3] = component.origin[row];
}

// Whether `part` is `parent` or holds it somewhere below: adding it would
// make the assembly contain itself.
bool contains(Session& session, const std::string& part_file, const std::string& parent_key,
              int depth = 0) {
  const std::string key = name_key(part_file);
  if (key == parent_key) return true;
  // Ends the recursion on a chain of components that loops or runs very deep. The start counts as
  // depth 0, so level 65 is the first to answer true, and the add is then refused as if the part
  // held its parent.
  if (depth > 64) return true;
  Part* part = session.find_part_by_key(key);
  if (part == nullptr) return false;
  for (const Component& component : part->content.components) {
    if (contains(session, component.file, parent_key, depth + 1)) return true;
  }
  return false;
}

// The right-handed cross product: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Swapping the arguments
// would turn the sign round.
std::array<double, 3> cross(const double a[3], const double b[3]) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool is_finite(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" {

tag_t UF_ASSEM_ask_work_part(void) {
  return run_call<tag_t>("UF_ASSEM_ask_work_part", NULL_TAG, [](HostCall& call) -> tag_t {
    if (call.injected()) return NULL_TAG;
    return call.session().work_part();
  });
}

int UF_ASSEM_set_work_part(tag_t part) {
  return run_call<int>("UF_ASSEM_set_work_part", kNotInitialized, [&](HostCall& call) {
    call.arg("part", part);
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    if (session.find_part(part) == nullptr) return kNoSuchObject;
    // The part is known by now, so a refusal here is about its place in the assembly and gets a
    // different code from an unknown tag.
    if (!session.set_work_part(part)) {
      call.error("not the displayed part nor a component of it");
      return kRefused;
    }
    return 0;
  });
}

tag_t UF_ASSEM_ask_root_part_occ(tag_t part) {
  return run_call<tag_t>("UF_ASSEM_ask_root_part_occ", NULL_TAG, [&](HostCall& call) -> tag_t {
    call.arg("part", part);
    if (call.injected()) return NULL_TAG;
    Part* asked = call.session().find_part(part);
    if (asked == nullptr) return NULL_TAG;
    return call.session().root_occurrence_of(*asked);
  });
}

int UF_ASSEM_ask_component_data(tag_t part_occurrence, char part_name[MAX_FSPEC_BUFSIZE],
                                char refset_name[MAX_ENTITY_NAME_BUFSIZE],
                                char instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE], double origin[3],
                                double csys_matrix[9], double transform[4][4]) {
  return run_call<int>("UF_ASSEM_ask_component_data", kNotInitialized, [&](HostCall& call) {
    call.arg("part_occurrence", part_occurrence);
    clear_component_outputs(part_name, refset_name, instance_name, origin, csys_matrix, transform);
    if (part_name == nullptr || refset_name == nullptr || instance_name == nullptr ||
        origin == nullptr || csys_matrix == nullptr || transform == nullptr) {
      return kBadArgument;
    }
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    // The root occurrence stands for the assembly itself.
    if (const Part* root = session.find_root_occurrence(part_occurrence)) {
      // Only the part name is filled in for a root; the reference set, the instance name, the
      // origin and both matrices stay as they were cleared.
      const std::string name = windows_name_of(root->file);
      call.out("part_name", name);
      return copy_out(name, part_name, MAX_FSPEC_BUFSIZE) ? 0 : kRefused;
    }
    const auto [parent, component] = session.find_component(part_occurrence);
    if (component == nullptr) return kNoSuchObject;
    const std::string name = windows_name_of(component->file);
    call.out("part_name", name);
    call.out("instance_name", component->instance_name);
    // The copies run in this order and stop at the first that fails. On kRefused the earlier names
    // may therefore be filled already, while the origin and the matrices still hold their cleared
    // values.
    if (!copy_out(name, part_name, MAX_FSPEC_BUFSIZE) ||
        !copy_out(component->reference_set.value_or(""), refset_name, MAX_ENTITY_NAME_BUFSIZE) ||
        !copy_out(component->instance_name, instance_name, UF_CFI_MAX_FILE_NAME_BUFSIZE)) {
      return kRefused;
    }
    std::memcpy(origin, component->origin.data(), 3 * sizeof(double));
    std::memcpy(csys_matrix, component->orientation.data(), 9 * sizeof(double));
    fill_transform(*component, transform);
    return 0;
  });
}

int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name, const char* refset_name,
                                  const char* instance_name, double origin[3],
                                  double csys_matrix[6], int layer, tag_t* instance,
                                  UF_PART_load_status_t* status) {
  return run_call<int>("UF_ASSEM_add_part_to_assembly", kNotInitialized, [&](HostCall& call) {
    call.arg("parent_part", parent_part);
    call.text_arg("part_name", part_name);
    call.text_arg("refset_name", refset_name);
    call.text_arg("instance_name", instance_name);
    // The arrays are recorded only when present, because building the vector reads through the
    // pointer; a null one is turned down further below.
    if (origin != nullptr) call.arg("origin", std::vector<double>(origin, origin + 3));
    if (csys_matrix != nullptr) {
      call.arg("csys_matrix", std::vector<double>(csys_matrix, csys_matrix + 6));
    }
    call.arg("layer", layer);
    // Both outputs are reset before the first return, so that no failure leaves the tag or the
    // load status of an earlier call with the caller.
    if (instance != nullptr) *instance = NULL_TAG;
    fill_load_status(status, {});
    if (call.injected()) {
      fill_load_status(status, {{part_name ? utf8_from_host(part_name) : "", kInjectedFailure}});
      return kInjectedFailure;
    }
    Session& session = call.session();
    Part* parent = session.find_part(parent_part);
    if (parent == nullptr) return kNoSuchObject;
    // The finite test has to come before the axis test: a NaN would make the length NaN, which
    // does not compare as less than 1e-9 and would pass.
    if (origin == nullptr || csys_matrix == nullptr || !is_finite(origin, 3) ||
        !is_finite(csys_matrix, 6)) {
      return kBadArgument;
    }
    // The caller gives only X and Y; Z is derived from them. For unit axes its length is the sine
    // of the angle between them, so (1, 0, 0) with (-1, 0, 0) gives 0 and is refused.
    const std::array<double, 3> z_axis = cross(csys_matrix, csys_matrix + 3);
    if (std::hypot(z_axis[0], z_axis[1], z_axis[2]) < 1e-9) {
      call.error("the two axes are parallel or zero");
      return kBadArgument;
    }
    const std::optional<std::string> file = native_path_of_host_name(part_name);
    if (!file) {
      fill_load_status(status, {{part_name ? utf8_from_host(part_name) : "", kFileNotFound}});
      return kFileNotFound;
    }
    // Tested before the load, so a refused add neither loads the part nor changes the parent.
    if (contains(session, *file, parent->file_key)) {
      call.error("an assembly cannot hold itself");
      return kRefused;
    }
    // The parent is remembered by tag and looked up again after the load, so that no pointer to it
    // has to outlive a call that may add parts to the session.
    const Tag parent_tag = parent->tag;
    std::vector<LoadFailure> failures;
    Part* added = session.load(*file, failures);
    fill_load_status(status, failures);
    // Relies on a load without a result having recorded at least one failure; front() on an empty
    // list would be undefined.
    if (added == nullptr) return failures.front().status;
    parent = session.find_part(parent_tag);

    Component component;
    component.tag = session.new_tag();
    component.file = added->file;
    // Gets the component with its tag and file already filled in, so those assignments stay ahead
    // of this one.
    component.part = component_reference(component, parent->file);
    // Without a name the instance is called after the part file, less its folder and extension:
    // "bolt.prt" gives "bolt". An empty name that was passed in is kept as empty.
    component.instance_name = instance_name != nullptr
                                  ? utf8_from_host(instance_name)
                                  : std::filesystem::u8path(added->file).stem().u8string();
    std::copy(origin, origin + 3, component.origin.begin());
    // Elements 0 to 2 take X, 3 to 5 take Y and 6 to 8 the derived Z, the layout fill_transform
    // reads.
    std::copy(csys_matrix, csys_matrix + 6, component.orientation.begin());
    std::copy(z_axis.begin(), z_axis.end(), component.orientation.begin() + 6);
    component.layer = layer;
    if (refset_name != nullptr) component.reference_set = utf8_from_host(refset_name);
    // The component is moved away here, so the tag is taken from the one the session returns.
    const Tag added_tag = session.add_component(*parent, std::move(component)).tag;
    if (instance != nullptr) *instance = added_tag;
    call.out("instance", added_tag);
    return 0;
  });
}

}  // extern "C"
