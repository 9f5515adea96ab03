// Whoever looks at the NX Open calls as NX receives them: the host layer
// tells it of each call it makes through its table, right before and right
// after, with the call's name, its arguments (texts as converted to the code
// page, tags, numbers) and its answer. The plug-in makes its calls with none;
// the sweep logs and disturbs them with one, and the checker learns from one
// what an import sent.
#ifndef MORVEX_HOST_HOST_CALL_OBSERVER_H
#define MORVEX_HOST_HOST_CALL_OBSERVER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/nx_open.h"

namespace morvex {

// One argument of a call as the host is handed it.
struct HostCallArgument {
  enum class Kind {
    number,   // an int, an enumeration, the integer of an integer attribute
    tag,      // an object of the host
    text,     // a text in the code page; may be null
    address,  // anything handed by address (outputs, records, arrays)
  };
  Kind kind = Kind::number;
  std::int64_t number = 0;
  tag_t tag = NULL_TAG;
  const char* text = nullptr;
  const void* address = nullptr;
};

// One call: its name as nx_open.h declares it, and its arguments in order.
struct HostCall {
  const char* name = "";
  const HostCallArgument* arguments = nullptr;
  std::size_t argument_count = 0;

  bool is(const char* call_name) const { return std::strcmp(name, call_name) == 0; }
  // The k-th argument (from 0); a null number when there is none.
  const HostCallArgument& argument(std::size_t k) const {
    static const HostCallArgument kNone;
    return k < argument_count ? arguments[k] : kNone;
  }
  const char* text(std::size_t k) const { return argument(k).text; }
};

// What a call answered: its number or tag; 0 for a call that answers nothing,
// and for a window handle whether there is one (1) or not (0).
using HostCallAnswer = std::int64_t;

class HostCallObserver {
 public:
  HostCallObserver() = default;
  virtual ~HostCallObserver() = default;
  HostCallObserver(const HostCallObserver&) = delete;
  HostCallObserver& operator=(const HostCallObserver&) = delete;

  // Right before the call reaches the host.
  virtual void before(const HostCall& /*call*/) {}
  // Right after it returned, its outputs filled. A test may change the
  // answer of a call that answers a number or a tag; the plug-in goes on
  // with what it is then.
  virtual void after(const HostCall& /*call*/, HostCallAnswer& /*answer*/) {}
};

}  // namespace morvex

#endif
