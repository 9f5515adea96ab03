/*
 * Translates between the plug-in's Windows names and this system's paths, leaving the drive
 * mapping and the letter case lookup to the shared native code. A leading "/" marks a name as
 * native; paths made from Windows, typed or part-file names are normalised before they are
 * returned.
 */
#include <filesystem>

#include "native/letter_case_on_disk.h"
#include "native/native_path.h"
#include "native/wine_paths.h"
#include "path_mapping.h"

namespace morvex::standin {
namespace {

// A colon in second place is enough, so "D:x.prt" counts as absolute and is not joined to a
// folder.
bool is_windows_absolute(const std::string& name) {
  if (!name.empty() && name[0] == '\\') return true;
  return name.size() >= 2 && name[1] == ':';
}

}  // namespace

std::optional<std::string> native_file_of(const std::string& windows_name) {
  const std::optional<std::string> native = morvex::native_path_of(windows_name);
  if (!native) return std::nullopt;
  return normalised(*native);
}

std::optional<std::string> file_on_disk(const std::string& native_file) {
  return path_on_disk(native_file);
}

void note_file_written(const std::string& file_on_disk) { note_entry_made(file_on_disk); }

std::optional<std::string> native_path_of_typed(const std::string& path) {
  // A native path may hold a backslash in a file name; only the Windows
  // form takes it as a separator.
  if (!path.empty() && path[0] == '/') return normalised(path);
  return native_file_of(path);
}

std::string windows_name_of(const std::string& native_path) {
  return wine_paths::to_windows(native_path);
}

std::string reported_name_of(const std::string& native_or_given) {
  // Names without a leading "/" were never mapped to this system and pass unchanged.
  if (!native_or_given.empty() && native_or_given[0] == '/')
    return windows_name_of(native_or_given);
  return native_or_given;
}

// Windows absolute names go through the drive mapping. Of the rest, one that starts with "/" after
// conversion stands alone, and others are joined: "x.prt" in /a gives /a/x.prt.
std::optional<std::string> native_path_in(const std::string& folder, const std::string& name) {
  if (is_windows_absolute(name)) return native_file_of(name);
  const std::optional<std::string> native = wine_paths::to_native(name);
  if (!native) return std::nullopt;
  if (!native->empty() && (*native)[0] == '/') return normalised(*native);
  return normalised(std::filesystem::path(folder) / *native);
}

}  // namespace morvex::standin
