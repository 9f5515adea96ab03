// Filling the host's records that hand arrays to the plug-in.
#ifndef MORVEX_STANDIN_LOAD_STATUS_H
#define MORVEX_STANDIN_LOAD_STATUS_H

#include <vector>

#include "clone_operation.h"
#include "host/nx_open.h"
#include "session.h"

namespace morvex::standin {

// An empty record (no failure, no arrays) when nothing failed; otherwise
// one entry for each file, the arrays host-allocated.
void fill_load_status(UF_PART_load_status_t* status, const std::vector<LoadFailure>& failures);

void fill_naming_failures(UF_CLONE_naming_failures_t* record,
                          const std::vector<CloneFailure>& failures);

}  // namespace morvex::standin

#endif
