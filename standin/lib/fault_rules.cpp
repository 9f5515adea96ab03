#include "fault_rules.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "host/nx_open_calls.h"

namespace morvex::standin {
namespace {

// The calls the plug-in makes: every call of nx_open.h, from the one list
// of them.
#define MORVEX_NX_OPEN_CALL_NAME(name) #name,
const char* const kPluginCalls[] = {MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_CALL_NAME)};
#undef MORVEX_NX_OPEN_CALL_NAME

bool is_plugin_call(const std::string& name) {
  return std::find(std::begin(kPluginCalls), std::end(kPluginCalls), name) !=
         std::end(kPluginCalls);
}

// Releasing host memory never fails (see the calls).
bool cannot_fail(const std::string& name) {
  return name == "UF_free" || name == "UF_free_string_array";
}

}  // namespace

std::optional<std::string> FaultRules::add(const std::string& rule) {
  Rule parsed;
  const std::size_t hash = rule.find('#');
  parsed.name = rule.substr(0, hash);
  if (hash != std::string::npos) {
    const std::string number = rule.substr(hash + 1);
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      return std::string("is not NAME or NAME#K (K a count from 1)");
    }
    parsed.call = std::strtol(number.c_str(), nullptr, 10);
    if (parsed.call < 1) return std::string("is not NAME or NAME#K (K a count from 1)");
  }
  if (!is_plugin_call(parsed.name)) {
    return std::string("names no host call that the plug-in makes");
  }
  if (cannot_fail(parsed.name)) {
    return parsed.name + " releases host memory, which never fails";
  }
  rules_.push_back(parsed);
  return std::nullopt;
}

bool FaultRules::next_call_fails(const std::string& name) {
  // A new name starts from 0 and is counted before the comparison, so calls are numbered from 1.
  // With "UF_PART_save#2" the first save passes and the second fails.
  const long call = ++calls_[name];
  return std::any_of(rules_.begin(), rules_.end(), [&](const Rule& rule) {
    return rule.name == name && (rule.call == 0 || rule.call == call);
  });
}

void FaultRules::clear() {
  rules_.clear();
  // The names stay, counted from 0 again: a session after a reset makes
  // mostly the same calls, and need not learn their names anew.
  for (auto& [name, count] : calls_) count = 0;
}

}  // namespace morvex::standin
