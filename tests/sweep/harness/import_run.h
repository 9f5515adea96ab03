// Runs one whole import on the stand-in host, in a child process of its own
// and a scratch folder of its own, and checks afterwards everything the
// designer's assembly relies on. A crash, an exception that reaches the
// host or a leak makes the run fail like any broken check.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_IMPORT_RUN_H
#define MORVEX_TESTS_SWEEP_HARNESS_IMPORT_RUN_H

#include <string>
#include <vector>

#include "host_call_log.h"
#include "observed_platform.h"
#include "run_report.h"
#include "scenario.h"

namespace morvex::hardening {

// Another writer's entry, made right before the occurrence-th call of a
// host function: a file or a link under path (relative to the scratch
// folder).
struct WriterEntry {
  std::string call;  // empty: no other writer
  int occurrence = 1;
  std::string path;
  bool link = false;
  std::string describe() const;
};

struct RunFaults {
  HostFault host;
  WriterEntry writer;
  PlatformFault platform;
  long failing_allocation = 0;    // from 1; 0: memory does not run out
  bool memory_stays_out = false;  // every later allocation fails too
};

RunReport run_import(const Scenario& scenario, const RunFaults& faults);

// The runs of one scenario, several at once (as many as the processors this
// process may use, or MORVEX_SWEEP_JOBS), each in its own child and folder;
// the reports in the order of the runs.
std::vector<RunReport> run_imports(const Scenario& scenario, const std::vector<RunFaults>& runs);
int runs_at_once();

}  // namespace morvex::hardening

#endif
