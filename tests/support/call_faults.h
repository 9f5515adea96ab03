// Failures injected into a double's calls by name, as LevelDB's fault
// injection does: the K-th call of that name fails, or it and every later
// one. The calls made are logged in order.
#ifndef MORVEX_TESTS_SUPPORT_CALL_FAULTS_H
#define MORVEX_TESTS_SUPPORT_CALL_FAULTS_H

#include <algorithm>
#include <string>
#include <vector>

namespace morvex::testing {

struct CallFault {
  std::string call;  // empty: none
  int occurrence = 0;
  bool rest_of_run = false;
};

class CallFaults {
 public:
  CallFault fault;
  // The calls made, in order, and whether the fault took place.
  std::vector<std::string> calls;
  bool fired = false;

  // Logs the call; answers whether the fault makes it fail.
  bool fails(const char* call) {
    calls.emplace_back(call);
    if (fault.call != call) return false;
    const int occurrence = static_cast<int>(std::count(calls.begin(), calls.end(), call));
    const bool failing =
        occurrence == fault.occurrence || (fault.rest_of_run && occurrence > fault.occurrence);
    if (failing) fired = true;
    return failing;
  }
};

}  // namespace morvex::testing

#endif
