#include "placement/place_oriented_instances.h"

#include <cstddef>

namespace morvex {
namespace {

// The picked coordinate system as the work part gives it: the dialog answers
// in the displayed part's absolute coordinates, and the add takes the work
// part's. An axis is the difference of two mapped points, so that the
// work part's position does not move it. False when the host cannot map.
bool into_work_part(Host& host, const CsysDialogState& picked, double origin[3],
                    double orientation[6]) {
  if (host.map_point(UF_CSYS_ROOT_COORDS, picked.origin, UF_CSYS_WORK_COORDS, origin) != 0) {
    return false;
  }
  for (std::size_t axis = 0; axis < 2; ++axis) {
    const double* direction = picked.matrix + axis * 3;
    const double tip[3] = {picked.origin[0] + direction[0], picked.origin[1] + direction[1],
                           picked.origin[2] + direction[2]};
    double mapped_tip[3];
    if (host.map_point(UF_CSYS_ROOT_COORDS, tip, UF_CSYS_WORK_COORDS, mapped_tip) != 0) {
      return false;
    }
    for (std::size_t i = 0; i < 3; ++i) orientation[axis * 3 + i] = mapped_tip[i] - origin[i];
  }
  return true;
}

}  // namespace

Status place_oriented_instances(Host& host, tag_t work_part, const std::u16string& new_part_path,
                                const std::u16string& instance_name,
                                const std::u16string& undo_mark) {
  // The dialog may write into its title, so it gets a buffer of its own.
  char title[25] = "Select Positioning CSYS!";
  // Kept across picks: each pick starts from what the previous one left.
  CsysDialogState state;
  constexpr int kLayerOfWorkPart = -1;
  bool marked = false;
  // Where the work part is a component of the displayed part, the two
  // frames differ; where it is displayed itself, the dialog's values are
  // the work part's already.
  const tag_t displayed = host.ask_display_part();
  const bool in_displayed_assembly = displayed != NULL_TAG && displayed != work_part;

  for (;;) {
    const int response = host.specify_csys(title, state);
    if (response == MORVEX_CSYS_BACK || response == MORVEX_CSYS_CANCEL) return Done{};
    if (response != MORVEX_CSYS_OK) return Failure("The orientation dialog could not be shown.");
    // Once, before the first add, as for picked points.
    if (!marked) {
      host.set_visible_undo_mark(undo_mark);
      marked = true;
    }
    // The add takes the X axis and then the Y axis: the first two rows. The
    // dialog's state keeps its own frame, as the next pick starts from it.
    double origin[3] = {state.origin[0], state.origin[1], state.origin[2]};
    double orientation[6];
    for (int i = 0; i < 6; ++i) orientation[i] = state.matrix[i];
    if (in_displayed_assembly && !into_work_part(host, state, origin, orientation)) {
      host.message("The picked coordinate system could not be taken into the work part.");
      continue;
    }
    // A refused add is left silent; the designer simply picks again.
    if (host.add_part_to_assembly(work_part, new_part_path, instance_name, origin, orientation,
                                  kLayerOfWorkPart) == 0) {
      host.update_model();
      host.refresh_display();
    }
  }
}

}  // namespace morvex
