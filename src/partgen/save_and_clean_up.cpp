#include "partgen/save_and_clean_up.h"

namespace morvex {

Status save_and_clean_up(Host& host, OpenCopy& copy, ImportFiles& files,
                         const std::u16string& new_part_path) {
  // A file that stood there before the save is someone else's, unless the
  // clone wrote it: the save would write over it.
  if (!files.may_save_as(new_part_path) || host.part_save() != 0) {
    // Right as the save fails: what stands under the name then is what the
    // save wrote. Anything that appears there later (while the designer
    // reads the message) is another writer's.
    files.record_failed_save(new_part_path);
    return Failure(u"The new part could not be saved: " + new_part_path);
  }
  files.record_saved_part(new_part_path);
  copy.close_saved();
  files.clean_up();
  return Done{};
}

}  // namespace morvex
