#ifndef MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H
#define MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H

#include <string>

#include "host/host.h"
#include "partgen/clone_file.h"
#include "partgen/open_copy.h"

namespace morvex {

// Saves the copy under new_part_path, closes it (its components stay
// loaded), makes the work part current again and removes the clone's file
// unless it is the saved part. Answers whether the part was saved: when
// the save fails the user is told, the copy is closed unsaved, the clone's
// file removed all the same, and nothing may be placed.
bool save_and_clean_up(Host& host, OpenCopy copy, CloneFile clone,
                       const std::u16string& new_part_path);

}  // namespace morvex

#endif
