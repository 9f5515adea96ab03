// The harness's observer of the NX Open calls Morvex makes: it logs each
// call (host_call_log.h), keeps the call and the harness's own work around
// it out of the memory faults, so that they reach only Morvex, applies the
// failures the stand-in has no rule for, and notes at once anything that
// touches the work assembly.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_LOGGER_H
#define MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_LOGGER_H

#include <optional>
#include <set>
#include <string>

#include "allocation_faults.h"
#include "host/host_call_observer.h"
#include "standin_control.h"

namespace morvex::hardening {

class HostCallLogger final : public HostCallObserver {
 public:
  void before(const HostCall& call) override;
  void after(const HostCall& call, HostCallAnswer& answer) override;

 private:
  void look_before(const HostCall& call);
  void look_after(const HostCall& call, HostCallAnswer& answer);

  // From before a call to after it: no call of the host calls another.
  std::optional<UncountedScope> uncounted_;
  bool chosen_ = false;                            // the call is the one the fault names
  std::optional<standin::LoadedPart> saved_part_;  // the work part a save writes
  std::set<std::string> files_before_clone_;
};

}  // namespace morvex::hardening

#endif
