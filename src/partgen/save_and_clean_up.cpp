#include "partgen/save_and_clean_up.h"

#include <utility>

namespace morvex {

bool save_and_clean_up(Host& host, OpenCopy copy, CloneFile clone,
                       const std::u16string& new_part_path) {
  // Both end here, in this order, whenever the caller's arguments would.
  CloneFile clone_file = std::move(clone);
  OpenCopy open_copy = std::move(copy);

  if (host.part_save() != 0) {
    host.message(u"The new part could not be saved: " + new_part_path);
    open_copy.close_unsaved();
    clone_file.remove(NewPart::kNotSaved);
    return false;
  }
  clone_file.mark_saved();
  open_copy.close_saved();
  clone_file.remove(NewPart::kSaved);
  return true;
}

}  // namespace morvex
