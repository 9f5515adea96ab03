// Part names compared as Windows compares file names: a run of separators
// counts as one (the native path is normalised already), either separator
// is alike, and letter case is ignored by the same rule as the plug-in's
// (platform/case_rule.h).
#ifndef MORVEX_STANDIN_PART_NAMES_H
#define MORVEX_STANDIN_PART_NAMES_H

#include <string>

namespace morvex::standin {

// Two native paths in UTF-8.
bool same_file_name(const std::string& a, const std::string& b);

}  // namespace morvex::standin

#endif
