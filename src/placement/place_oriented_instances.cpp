#include "placement/place_oriented_instances.h"

namespace morvex {

void place_oriented_instances(Host& host, tag_t work_part, const std::u16string& new_part_path,
                              const std::u16string& instance_name,
                              const std::u16string& undo_mark) {
  // The dialog may write into its title, so it gets a buffer of its own.
  char title[25] = "Select Positioning CSYS!";
  // Kept across picks: each pick starts from what the previous one left.
  CsysDialogState state;
  constexpr int kLayerOfWorkPart = -1;
  bool marked = false;

  for (;;) {
    const int response = host.specify_csys(title, state);
    if (response == MORVEX_CSYS_BACK || response == MORVEX_CSYS_CANCEL) return;
    if (response != MORVEX_CSYS_OK) {
      host.message("The orientation dialog could not be shown.");
      return;
    }
    // Once, before the first add, as for picked points.
    if (!marked) {
      host.set_visible_undo_mark(undo_mark);
      marked = true;
    }
    // The add takes the X axis and then the Y axis: the first two rows.
    double orientation[6];
    for (int i = 0; i < 6; ++i) orientation[i] = state.matrix[i];
    // A refused add is left silent; the designer simply picks again.
    if (host.add_part_to_assembly(work_part, new_part_path, instance_name, state.origin,
                                  orientation, kLayerOfWorkPart) == 0) {
      host.update_model();
      host.refresh_display();
    }
  }
}

}  // namespace morvex
