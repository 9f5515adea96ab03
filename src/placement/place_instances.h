#ifndef MORVEX_PLACEMENT_PLACE_INSTANCES_H
#define MORVEX_PLACEMENT_PLACE_INSTANCES_H

#include <string>

#include "host/host.h"

namespace morvex {

// Adds one instance of the new part to the work part per accepted pick,
// until the point dialog gives another response or fails ("UF_PART_point()
// is wrong!").
void place_instances(Host& host, tag_t work_part, const std::u16string& new_part_path,
                     const std::u16string& instance_name);

}  // namespace morvex

#endif
