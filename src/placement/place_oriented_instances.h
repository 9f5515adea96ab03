#ifndef MORVEX_PLACEMENT_PLACE_ORIENTED_INSTANCES_H
#define MORVEX_PLACEMENT_PLACE_ORIENTED_INSTANCES_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"

namespace morvex {

// Adds one instance of the new part to the work part per coordinate system
// the designer picks, at its origin and turned to its X and Y axes (picked
// in the displayed part, and taken into the work part where that is a
// component of it; a pick the host cannot take there is told and adds
// nothing), until
// he answers Back or Cancel; any other answer ends the picking, answering
// "The orientation dialog could not be shown." for the designer. Right before the first add, a
// visible undo mark of that name is set, as for picked points.
Status place_oriented_instances(Host& host, tag_t work_part, const std::u16string& new_part_path,
                                const std::u16string& instance_name,
                                const std::u16string& undo_mark);

}  // namespace morvex

#endif
