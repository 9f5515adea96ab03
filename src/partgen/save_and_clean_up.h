#ifndef MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H
#define MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H

#include <string>

#include "host/host.h"
#include "partgen/import_files.h"
#include "partgen/open_copy.h"

namespace morvex {

// Saves the copy under new_part_path, closes it (its components stay
// loaded), makes the work part current again and removes the template's
// copy through the record of the import's files, unless it is the saved
// part. Answers whether the part was saved: when the save fails, or is not
// tried since something not of this import stands under new_part_path, the
// user is told, the copy is closed unsaved, every file of the import is
// removed, and nothing may be placed.
bool save_and_clean_up(Host& host, OpenCopy copy, ImportFiles& files,
                       const std::u16string& new_part_path);

}  // namespace morvex

#endif
