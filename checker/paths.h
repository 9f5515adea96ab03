// The files the checker is given, and paths as the import sees them.
#ifndef MORVEX_CHECKER_PATHS_H
#define MORVEX_CHECKER_PATHS_H

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex::checker {

struct FoundFile {
  std::filesystem::path native;
  std::string shown;  // as the report names it: the argument, or below it
};

struct FoundFiles {
  std::vector<FoundFile> files;
  std::vector<std::string> problems;  // a path that is missing or cannot be searched
};

// Each PATH: a file as it is, a folder searched recursively for "*.dat" in
// any letter case (in order of their paths). A file reached twice is taken
// once.
FoundFiles find_download_files(const std::vector<std::string>& arguments);

// The absolute Windows form of a native path, as the import is given paths
// (on Linux, drive Z: is the root), without a separator at its end.
std::u16string windows_form(Platform& platform, const std::filesystem::path& native);

}  // namespace morvex::checker

#endif
