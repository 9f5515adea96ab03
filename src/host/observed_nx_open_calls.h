// The table of NX Open calls as the host layer makes them: each entry is
// called as the call itself is, and tells the observer, when there is one,
// of the call with its arguments right before and its answer right after.
// Without an observer an entry only makes the call.
#ifndef MORVEX_HOST_OBSERVED_NX_OPEN_CALLS_H
#define MORVEX_HOST_OBSERVED_NX_OPEN_CALLS_H

#include <array>
#include <type_traits>

#include "host/host_call_observer.h"
#include "host/nx_open.h"
#include "host/nx_open_calls.h"

namespace morvex {

// An argument as the observer is shown it, by its type.
template <class T>
HostCallArgument host_call_argument(T value) {
  using Kind = HostCallArgument::Kind;
  HostCallArgument argument;
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    argument.kind = Kind::text;
    argument.text = value;
  } else if constexpr (std::is_same_v<T, tag_t>) {
    argument.kind = Kind::tag;
    argument.tag = value;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    argument.number = static_cast<std::int64_t>(value);
  } else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
    // A callback: only whether there is one.
    argument.number = value != nullptr ? 1 : 0;
  } else if constexpr (std::is_pointer_v<T>) {
    argument.kind = Kind::address;
    argument.address = static_cast<const void*>(value);
  }
  return argument;
}

// An attribute's value as its text or its integer.
inline HostCallArgument host_call_argument(UF_ATTR_value_t value) {
  HostCallArgument argument;
  if (value.type == UF_ATTR_string) {
    argument.kind = HostCallArgument::Kind::text;
    argument.text = value.value.string;
  } else {
    argument.number = value.value.integer;
  }
  return argument;
}

template <class Pointer>
class ObservedCall;

template <class R, class... Args>
class ObservedCall<R (*)(Args...)> {
 public:
  ObservedCall() = default;
  ObservedCall(const char* name, R (*call)(Args...), HostCallObserver* observer)
      : name_(name), call_(call), observer_(observer) {}

  R operator()(Args... args) const {
    if (observer_ == nullptr) return call_(args...);
    const std::array<HostCallArgument, sizeof...(Args)> arguments{host_call_argument(args)...};
    const HostCall seen{name_, arguments.data(), arguments.size()};
    observer_->before(seen);
    HostCallAnswer answer = 0;
    if constexpr (std::is_void_v<R>) {
      call_(args...);
      observer_->after(seen, answer);
    } else if constexpr (std::is_pointer_v<R>) {
      R result = call_(args...);
      answer = result != nullptr ? 1 : 0;
      observer_->after(seen, answer);
      return result;
    } else {
      answer = static_cast<HostCallAnswer>(call_(args...));
      observer_->after(seen, answer);
      return static_cast<R>(answer);
    }
  }

 private:
  const char* name_ = "";
  R (*call_)(Args...) = nullptr;
  HostCallObserver* observer_ = nullptr;
};

struct ObservedNxOpenCalls {
  ObservedNxOpenCalls(const NxOpenCalls& calls, HostCallObserver* observer) {
#define MORVEX_NX_OPEN_OBSERVED_SET(name) \
  this->name = ObservedCall<decltype(&::name)>(#name, calls.name, observer);
    MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_OBSERVED_SET)
#undef MORVEX_NX_OPEN_OBSERVED_SET
  }

// The member's own name cannot stand in parentheses.
#define MORVEX_NX_OPEN_OBSERVED_MEMBER(name) \
  ObservedCall<decltype(&::name)> name;  // NOLINT(bugprone-macro-parentheses)
  MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_OBSERVED_MEMBER)
#undef MORVEX_NX_OPEN_OBSERVED_MEMBER
};

}  // namespace morvex

#endif
