/*
 * Gives a native path one spelling: /a/./b/ and /a/b both become /a/b.
 */
#include "path_mapping.h"

namespace morvex::standin {

std::string normalised(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path normal = std::filesystem::absolute(path, ignored).lexically_normal();
  std::string text = normal.u8string();
  // The root has no relative part, so "/" keeps its separator.
  if (normal.has_relative_path() && !text.empty() &&
      (text.back() == '/' || text.back() == std::filesystem::path::preferred_separator)) {
    text.pop_back();
  }
  return text;
}

}  // namespace morvex::standin
