// Part names compared as Windows compares file names: a run of separators
// counts as one (the native path is normalised already) and letter case is
// ignored, for ASCII and the Latin-1 letters.
#ifndef MORVEX_STANDIN_PART_NAMES_H
#define MORVEX_STANDIN_PART_NAMES_H

#include <string>

namespace morvex::standin {

// The key under which a native path is compared with other names.
std::string name_key(const std::string& native_path);

inline bool same_file_name(const std::string& a, const std::string& b) {
  return name_key(a) == name_key(b);
}

}  // namespace morvex::standin

#endif
