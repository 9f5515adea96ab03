// The first step of replacing a catalogue part: the designer selects one
// component of the work part, and it must be an instance of a part that an
// import made.
#ifndef MORVEX_REPLACE_SELECT_REPLACED_PART_H
#define MORVEX_REPLACE_SELECT_REPLACED_PART_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"

namespace morvex {

struct ReplacedPart {
  tag_t part = NULL_TAG;
  std::u16string part_file;
};

// Shows the selection dialog once. Answers the selected component's part,
// or a silent failure when the selection was cancelled (Back, Cancel or OK
// without an object), or why the selection is refused: the dialog cannot
// be shown, the object is no component, its part carries no Zu_Order (no
// import made it), or the work part holds no instance of that part itself
// (it sits deeper, in a sub-assembly).
Outcome<ReplacedPart> select_replaced_part(Host& host, tag_t work_part);

}  // namespace morvex

#endif
