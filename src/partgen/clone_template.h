#ifndef MORVEX_PARTGEN_CLONE_TEMPLATE_H
#define MORVEX_PARTGEN_CLONE_TEMPLATE_H

#include <string>

#include "common/outcome.h"
#include "host/host.h"
#include "partgen/import_files.h"
#include "partgen/part_naming.h"
#include "platform/platform.h"

namespace morvex {

// Clones naming.template_path into naming.assembly_dir (created when
// missing) under template_base + clone_suffix + ".prt", and records in
// files what the clone wrote. Answers the copy's path, or why there is no
// copy of the import's own to open: the copy's name was taken (then no
// clone is made), the folder could not be listed, the host answered
// anything but 0 or reported parts it could not copy, or no file of the
// clone's stands under the copy's name.
Outcome<std::u16string> clone_template(Host& host, Platform& platform, const PartNaming& naming,
                                       ImportFiles& files);

}  // namespace morvex

#endif
