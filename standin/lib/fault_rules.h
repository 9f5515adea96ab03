// Fault injection: "NAME" makes every call of that name fail, "NAME#K" only
// its K-th call. Each call fails in the way natural to it (see the calls).
#ifndef MORVEX_STANDIN_FAULT_RULES_H
#define MORVEX_STANDIN_FAULT_RULES_H

#include <map>
#include <string>
#include <vector>

namespace morvex::standin {

// Whether a name is one of the host calls of nx_open.h.
bool is_host_call(const std::string& name);

class FaultRules {
 public:
  bool add(const std::string& rule);  // false: malformed, or not a host call
  // Counts the call and answers whether it is to fail.
  bool next_call_fails(const std::string& name);
  void clear();

 private:
  struct Rule {
    std::string name;
    long call = 0;  // 0: every call
  };
  std::vector<Rule> rules_;
  std::map<std::string, long> calls_;
};

}  // namespace morvex::standin

#endif
