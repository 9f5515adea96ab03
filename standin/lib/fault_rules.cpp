/*
 * Holds the rules for calls that are to fail and a running count of calls by name. Names in rules
 * are checked against a fixed table; next_call_fails then counts each call and looks for a rule
 * that matches its name and number. Counting goes on whether or not a rule exists, so calls made
 * before a rule is added count towards its number.
 */
#include "fault_rules.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace morvex::standin {
namespace {

const char* const kHostCalls[] = {"UF_initialize",
                                  "UF_terminate",
                                  "UF_free",
                                  "UF_free_string_array",
                                  "uc1601",
                                  "UF_ASSEM_ask_work_part",
                                  "UF_ASSEM_ask_root_part_occ",
                                  "UF_ASSEM_ask_component_data",
                                  "UF_ASSEM_add_part_to_assembly",
                                  "UF_PART_ask_part_name",
                                  "UF_PART_ask_part_tag",
                                  "UF_PART_open",
                                  "UF_PART_rename",
                                  "UF_PART_save",
                                  "UF_PART_close",
                                  "UF_PART_set_display_part",
                                  "UF_CLONE_initialise",
                                  "UF_CLONE_add_assembly",
                                  "UF_CLONE_set_def_action",
                                  "UF_CLONE_set_def_naming",
                                  "UF_CLONE_init_naming_failures",
                                  "UF_CLONE_set_name_rule",
                                  "UF_CLONE_set_def_directory",
                                  "UF_CLONE_perform_clone",
                                  "UF_CLONE_terminate",
                                  "UF_MODL_edit_exp",
                                  "UF_WAVE_update_session",
                                  "UF_MODL_update_all_features",
                                  "UF_MODL_update",
                                  "UF_DISP_refresh",
                                  "UF_ATTR_assign",
                                  "UF_UI_point_construct",
                                  "UF_UI_get_default_parent"};

}  // namespace

bool is_host_call(const std::string& name) {
  // The whole name must match, case included; since name is a std::string, the contents are
  // compared and not the pointers.
  return std::find(std::begin(kHostCalls), std::end(kHostCalls), name) != std::end(kHostCalls);
}

bool FaultRules::add(const std::string& rule) {
  Rule parsed;
  const std::size_t hash = rule.find('#');
  parsed.name = rule.substr(0, hash);
  if (hash != std::string::npos) {
    const std::string number = rule.substr(hash + 1);
    // Nine digits at most keep the number within a 32-bit long, which is what Windows has. The
    // digit check keeps out the signs and spaces strtol would accept.
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    parsed.call = std::strtol(number.c_str(), nullptr, 10);
    // 0 marks a rule without "#", so a written "#0" must not turn into "every call".
    if (parsed.call < 1) return false;
  }
  if (!is_host_call(parsed.name)) return false;
  rules_.push_back(parsed);
  return true;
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
  // The counts go too, so a later "#K" rule starts again from the first call.
  calls_.clear();
}

}  // namespace morvex::standin
