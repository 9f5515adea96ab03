#ifndef MORVEX_PLACEMENT_PLACE_INSTANCES_H
#define MORVEX_PLACEMENT_PLACE_INSTANCES_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"

namespace morvex {

// The undo mark of an import of that item: "Morvex <order code>".
std::u16string undo_mark_name(const std::u16string& order_code);

// Adds one instance of the part to the work part per accepted pick, until
// the point dialog gives another response, or fails: then answers
// "UF_PART_point() is wrong!" for the designer. Right before the first add, a visible undo mark of
// that name is set, so that one Edit > Undo takes back every instance placed; a mark the host
// refuses does not stop the placement.
Status place_instances(Host& host, tag_t work_part, const std::u16string& part_path,
                       const std::u16string& instance_name, const std::u16string& undo_mark);

}  // namespace morvex

#endif
