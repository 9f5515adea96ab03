// What morvex-host prints at the end of a session.
#ifndef MORVEX_STANDIN_RUNNER_RUNNER_REPORT_H
#define MORVEX_STANDIN_RUNNER_RUNNER_REPORT_H

namespace morvex::standin {

void print_runner_report();

}  // namespace morvex::standin

#endif
