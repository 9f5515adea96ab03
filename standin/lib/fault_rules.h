// Fault injection: "NAME" makes every call of that name fail, "NAME#K" only
// its K-th call. Each call fails in the way natural to it (see the calls).
#ifndef MORVEX_STANDIN_FAULT_RULES_H
#define MORVEX_STANDIN_FAULT_RULES_H

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvex::standin {

class FaultRules {
 public:
  // Nothing when the rule is added; else why it cannot be honoured: it is
  // not NAME or NAME#K, it names no call the plug-in makes (the calls of
  // nx_open.h, as the plug-in's table lists them), or it names one that
  // releases host memory and never fails.
  std::optional<std::string> add(const std::string& rule);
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
