/*
 * Turns the paths given as arguments into a list of files without repeats, and a native path into
 * the Windows path that the import is given. An argument that is a file is taken whatever its
 * extension, a folder gives the .dat files below it, and anything else becomes a problem text
 * while the remaining arguments are still handled.
 */
#include "paths.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "common/case_rule.h"
#include "common/text.h"

#ifndef _WIN32
#include "native/wine_paths.h"
#endif

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

bool is_download_file_name(const fs::path& path) {
  return equal_ignoring_case(decode_utf8(path.extension().u8string()), u".dat");
}

// Where the file is, whatever the path that reached it.
std::string identity_of(const fs::path& path) {
  // Resolving links and dots makes two spellings of one file equal; if that fails, the absolute
  // path serves.
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  return (error ? fs::absolute(path, error) : canonical).u8string();
}

}  // namespace

FoundFiles find_download_files(const std::vector<std::string>& arguments) {
  FoundFiles found;
  std::set<std::string> taken;
  const auto take = [&](const fs::path& native) {
    // The spelling that reaches a file first is the one kept and shown.
    if (taken.insert(identity_of(native)).second)
      found.files.push_back({native, native.u8string()});
  };
  for (const std::string& argument : arguments) {
    const fs::path path = fs::u8path(argument);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_regular_file(status)) {
      take(path);
    } else if (fs::is_directory(status)) {
      std::vector<fs::path> below;
      fs::recursive_directory_iterator walk(path, error), end;
      for (; !error && walk != end; walk.increment(error)) {
        std::error_code kind_error;
        if (walk->is_regular_file(kind_error) && is_download_file_name(walk->path())) {
          below.push_back(walk->path());
        }
      }
      // An error also ends the walk, so it is told from a finished one only here; the files
      // already found in that folder are dropped.
      if (error) {
        found.problems.push_back(argument + ": the folder cannot be searched: " + error.message());
        continue;
      }
      // The iterator promises no order, so sorting makes the list the same in each run.
      std::sort(below.begin(), below.end());
      for (const fs::path& file : below) take(file);
    } else if (!fs::exists(status)) {
      found.problems.push_back(argument + ": no such file or folder");
    } else {
      found.problems.push_back(argument + ": neither a file nor a folder");
    }
  }
  return found;
}

std::u16string windows_form(Platform& platform, const fs::path& native) {
  std::error_code error;
  const fs::path absolute = fs::absolute(native, error);
#ifdef _WIN32
  (void)platform;
  std::u16string form = (error ? native : absolute).lexically_normal().u16string();
#else
  std::u16string form = platform.from_utf8(
      wine_paths::to_windows((error ? native : absolute).lexically_normal().string()));
#endif
  // "Z:\" keeps its separator only as a drive's root.
  while (form.size() > 3 && (form.back() == u'\\' || form.back() == u'/')) form.pop_back();
  return form;
}

}  // namespace morvex::checker
