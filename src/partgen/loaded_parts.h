// The files of the parts loaded in the session, as the host names them.
#ifndef MORVEX_PARTGEN_LOADED_PARTS_H
#define MORVEX_PARTGEN_LOADED_PARTS_H

#include <string>
#include <vector>

#include "host/host.h"

namespace morvex {

// In the host's order; parts the host names no file for are left out.
std::vector<std::u16string> loaded_part_files(Host& host);

}  // namespace morvex

#endif
