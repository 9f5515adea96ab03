#ifndef MORVEX_PARTGEN_CLONE_TEMPLATE_H
#define MORVEX_PARTGEN_CLONE_TEMPLATE_H

#include "host/host.h"
#include "partgen/clone_file.h"
#include "partgen/part_naming.h"
#include "platform/platform.h"

namespace morvex {

// Clones naming.template_path into naming.assembly_dir (created when
// missing) under template_base + clone_suffix + ".prt". Answers the copy's
// file, which goes when the answer is dropped; it holds no path when the
// clone failed.
CloneFile clone_template(Host& host, Platform& platform, const PartNaming& naming);

}  // namespace morvex

#endif
