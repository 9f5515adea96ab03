// On Windows the host's names are native already.
#include <filesystem>

#include "path_mapping.h"

namespace morvex::standin {

std::optional<std::string> native_file_of(const std::string& windows_name) {
  return normalised(std::filesystem::u8path(windows_name));
}

// Windows matches letter case itself.
std::optional<std::string> file_on_disk(const std::string& native_file) { return native_file; }

void note_file_written(const std::string&) {}

std::optional<std::string> native_path_of_typed(const std::string& path) {
  return native_file_of(path);
}

std::string windows_name_of(const std::string& native_path) {
  std::string name = native_path;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

std::string reported_name_of(const std::string& native_or_given) {
  return windows_name_of(native_or_given);
}

std::optional<std::string> native_path_in(const std::string& folder, const std::string& name) {
  // An absolute name replaces the folder when joined.
  return normalised(std::filesystem::u8path(folder) / std::filesystem::u8path(name));
}

}  // namespace morvex::standin
