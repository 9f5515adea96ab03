// Part names compared as Windows compares file names: a run of separators
// counts as one (the native path is normalised already), either separator
// is alike, and letter case is ignored by the same rule as the plug-in's
// (common/case_rule.h).
#ifndef MORVEX_STANDIN_PART_NAMES_H
#define MORVEX_STANDIN_PART_NAMES_H

#include <string>

namespace morvex::standin {

// The key under which a native path is compared with other names. The one
// place where names are folded: every index of files keys on it.
std::string name_key(const std::string& native_path);

}  // namespace morvex::standin

#endif
