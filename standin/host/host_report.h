// What morvex-host prints at the end of a session.
#ifndef MORVEX_STANDIN_HOST_HOST_REPORT_H
#define MORVEX_STANDIN_HOST_HOST_REPORT_H

namespace morvex::standin {

void print_host_report();

}  // namespace morvex::standin

#endif
