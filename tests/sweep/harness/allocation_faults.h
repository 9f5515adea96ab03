// Memory that runs out on purpose. The test executable replaces the global
// operator new: while armed, every allocation that Morvex makes (not the
// host's, not the harness's own) is counted, and the chosen one throws
// std::bad_alloc, as a string allocation does when memory runs out.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_ALLOCATION_FAULTS_H
#define MORVEX_TESTS_SWEEP_HARNESS_ALLOCATION_FAULTS_H

namespace morvex::hardening {

// fail_at: the number (from 1) of the counted allocation that fails; 0
// counts only. With persistent, every counted allocation after it fails too.
void arm_allocation_faults(long fail_at, bool persistent);
// Stops counting; answers how many allocations were counted.
long disarm_allocation_faults();
// Whether an allocation was made to fail since the last arming.
bool allocation_fault_fired();

// Allocations inside are neither counted nor failed: the host's calls and
// the harness's own bookkeeping. Scopes nest.
class UncountedScope {
 public:
  UncountedScope();
  ~UncountedScope();
  UncountedScope(const UncountedScope&) = delete;
  UncountedScope& operator=(const UncountedScope&) = delete;
};

}  // namespace morvex::hardening

#endif
