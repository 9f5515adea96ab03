// Tells an import's observer what the host was sent and answered, from the
// NX Open calls as NX receives them: each text as the code page gave it,
// read back once here. Given to the host layer as its observer of calls;
// the plug-in gives none.
#ifndef MORVEX_DRIVER_HOST_CALL_EVENTS_H
#define MORVEX_DRIVER_HOST_CALL_EVENTS_H

#include "driver/import_observer.h"
#include "host/host_call_observer.h"
#include "platform/platform.h"

namespace morvex {

class HostCallEvents final : public HostCallObserver {
 public:
  // Both must outlive this.
  HostCallEvents(ImportObserver& observer, Platform& platform)
      : observer_(observer), platform_(platform) {}

  void after(const HostCall& call, HostCallAnswer& answer) override;

 private:
  ReceivedText received(const char* host_text) const;

  ImportObserver& observer_;
  Platform& platform_;
};

}  // namespace morvex

#endif
