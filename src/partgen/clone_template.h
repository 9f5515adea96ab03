#ifndef MORVEX_PARTGEN_CLONE_TEMPLATE_H
#define MORVEX_PARTGEN_CLONE_TEMPLATE_H

#include <string>

#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

// Clones the template into assembly_dir (created when missing) under
// template_base + clone_suffix + ".prt". Answers the copy's path, or empty
// text when the clone failed.
std::u16string clone_template(Host& host, Platform& platform, const std::u16string& template_path,
                              const std::u16string& template_base,
                              const std::u16string& clone_suffix,
                              const std::u16string& assembly_dir);

}  // namespace morvex

#endif
