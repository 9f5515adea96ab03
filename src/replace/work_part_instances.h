// The components of the work part that are instances of one part, as the
// replacement reads them before it changes anything.
#ifndef MORVEX_REPLACE_WORK_PART_INSTANCES_H
#define MORVEX_REPLACE_WORK_PART_INSTANCES_H

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace morvex {

struct WorkPartInstance {
  tag_t occurrence = NULL_TAG;
  ComponentData data;
  int layer = 0;
};

// Every component one level below the work part whose part is `part`, in
// the work part's own coordinates (the occurrences of its own assembly, not
// those of the displayed one); empty when there is none. Nothing when NX
// does not give the data or the layer of one of them, or does not name
// the loaded part of any component of the work part.
std::optional<std::vector<WorkPartInstance>> work_part_instances(Host& host, tag_t work_part,
                                                                 tag_t part);

// The file name of a part path without its folder, as the designer is told.
std::u16string shown_file_name(const std::u16string& part_path);

}  // namespace morvex

#endif
