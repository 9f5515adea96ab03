// The one place where a stage's failure reaches the designer.
#ifndef MORVEX_DRIVER_TELL_DESIGNER_H
#define MORVEX_DRIVER_TELL_DESIGNER_H

#include "common/outcome.h"
#include "host/host.h"

namespace morvex {

// Shows the failure's text as an NX message; a silent one shows nothing.
inline void tell_designer(Host& host, const Failure& failure) {
  if (failure.fixed_text() != nullptr) {
    host.message(failure.fixed_text());
  } else if (!failure.text().empty()) {
    host.message(failure.text());
  }
}

}  // namespace morvex

#endif
