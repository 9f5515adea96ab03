/*
 * Screens out empty paths and those with wildcards, then leaves drive and separator mapping to
 * wine_paths::to_native.
 */
#include "native/native_path.h"

#include "native/wine_paths.h"

namespace morvex {

std::optional<std::string> native_path_of(std::string_view windows_path) {
  if (windows_path.empty()) return std::nullopt;
  if (windows_path.find_first_of("?*") != std::string_view::npos) return std::nullopt;
  return wine_paths::to_native(windows_path);
}

}  // namespace morvex
