#include "placement/place_instances.h"

namespace morvex {
namespace {

// Responses with which the point dialog hands back a position to use; Cancel
// and Back end the picking.
bool gives_position(int response) {
  return response == UF_UI_PICK_RESPONSE || response == UF_UI_OK;
}

}  // namespace

std::u16string undo_mark_name(const std::u16string& order_code) { return u"Morvex " + order_code; }

Status place_instances(Host& host, tag_t work_part, const std::u16string& part_path,
                       const std::u16string& instance_name, const std::u16string& undo_mark) {
  // The dialog may write into its cue, so it gets a buffer of its own.
  char cue[26] = "Select Positioning Point!";
  // Kept across picks: each pick starts from what the previous one left.
  PointDialogState state;
  double orientation[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  constexpr int kLayerOfWorkPart = -1;
  bool marked = false;

  while (gives_position(state.response)) {
    if (host.point_construct(cue, state) != 0) return Failure("UF_PART_point() is wrong!");
    if (!gives_position(state.response)) break;
    // Once, before the first add: what the host refuses leaves the instances
    // in the designer's previous undo step, as without a mark.
    if (!marked) {
      host.set_visible_undo_mark(undo_mark);
      marked = true;
    }
    // A refused add is left silent; the designer simply picks again. The
    // dialog gives its point in the work part's coordinates, which the add
    // takes, whatever part is displayed.
    if (host.add_part_to_assembly(work_part, part_path, instance_name, state.point, orientation,
                                  kLayerOfWorkPart) == 0) {
      host.update_model();
      host.refresh_display();
    }
  }
  return Done{};
}

}  // namespace morvex
