#ifndef MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H
#define MORVEX_PARTGEN_SAVE_AND_CLEAN_UP_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"
#include "partgen/import_files.h"
#include "partgen/open_copy.h"

namespace morvex {

// Saves the copy under new_part_path, closes it (its components stay
// loaded), makes the work part current again and removes the template's
// copy through the record of the import's files, unless it is the saved
// part. When the save fails, or is not tried since something not of this
// import stands under new_part_path, answers why, and the copy stays open
// as the failed save left it: its holder closes it unsaved once the
// designer has been told, and the record then removes every file of the
// import. Nothing may be placed then.
Status save_and_clean_up(Host& host, OpenCopy& copy, ImportFiles& files,
                         const std::u16string& new_part_path);

}  // namespace morvex

#endif
