// The last step of replacing a catalogue part, in place of placing: every
// instance of the replaced part in the work part becomes an instance of the
// new part, at the same position, orientation, layer and reference set.
#ifndef MORVEX_REPLACE_REPLACE_INSTANCES_H
#define MORVEX_REPLACE_REPLACE_INSTANCES_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"
#include "replace/select_replaced_part.h"

namespace morvex {

// Answers, when every instance was replaced, what the designer is told of
// it (how many); otherwise nothing was changed, and it answers why.
//
// The instances are read again first (the import came between the
// selection and now); then one visible undo mark of the given name is set,
// and each instance is taken out and the new part added in its place under
// the new instance name. Where NX refuses one of these, everything since
// the mark is taken back; without a mark nothing is changed at all. The
// replaced part and its file stay: other assemblies may use them.
Outcome<std::u16string> replace_instances(Host& host, tag_t work_part, const ReplacedPart& replaced,
                                          const std::u16string& new_part_path,
                                          const std::u16string& instance_name,
                                          const std::u16string& undo_mark);

}  // namespace morvex

#endif
