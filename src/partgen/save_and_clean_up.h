#ifndef MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H
#define MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H

#include <string>

#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// Saves and closes the new part, makes the work part current again and
// removes the clone's file unless it names the saved part (letter case
// ignored, as Windows file names do).
void save_and_clean_up(Host& host, Platform& platform, tag_t new_part, tag_t work_part,
                       const std::u16string& clone_path, const std::u16string& new_part_path);

}  // namespace morvex

#endif
