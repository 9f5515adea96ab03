#include "partgen/save_and_clean_up.h"

#include "common/text.h"
#include "host/narrow_text.h"

namespace morvex {

void save_and_clean_up(Host& host, Platform& platform, tag_t new_part, tag_t work_part,
                       const std::u16string& clone_path, const std::u16string& new_part_path) {
  host.part_save();
  host.part_close(new_part, 1, 1);
  host.set_display_part(work_part);

  // Windows file names ignore letter case: a clone path that differs from
  // the saved part's only in case names the saved part itself.
  if (equal_ignoring_case(clone_path, new_part_path)) return;
  NarrowText narrow_clone_path(platform, clone_path);
  if (platform.exists(narrow_clone_path.get())) platform.delete_file(clone_path);
}

}  // namespace morvex
