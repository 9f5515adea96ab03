/*
 * Converts paths between the two forms as text, without looking at the disk; only a relative path
 * given to to_windows needs the working folder. Both directions fold runs of separators into one
 * and leave "." and ".." as they are.
 */
#include "native/wine_paths.h"

#include <unistd.h>

#include <cctype>
#include <climits>

namespace morvex::wine_paths {
namespace {

std::string working_folder() {
  char buffer[PATH_MAX];
  // The answer must not be empty, since to_windows calls back() on it; the root stands in when
  // getcwd fails.
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

}  // namespace

std::optional<std::string> to_native(std::string_view windows_path) {
  // An empty path names nothing; it is not the working folder.
  if (windows_path.empty()) return std::nullopt;
  std::string_view rest = windows_path;
  bool absolute = false;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    if (rest[0] != 'Z' && rest[0] != 'z') return std::nullopt;
    rest.remove_prefix(2);
    // A drive makes the path absolute even without a separator after it: "Z:a" becomes "/a".
    absolute = true;
  }
  if (!rest.empty() && rest[0] == '\\') absolute = true;
  std::string native = absolute ? "/" : "";
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // An absolute path already begins with "/", so its own leading separator is dropped here
      // too.
      if (!native.empty() && native.back() == '/') continue;
      native.push_back('/');
    } else {
      native.push_back(c);
    }
  }
  if (native.empty()) native = absolute ? "/" : ".";
  return native;
}

std::string to_windows(std::string_view native_path) {
  std::string absolute;
  if (native_path.empty() || native_path[0] != '/') {
    absolute = working_folder();
    if (absolute.back() != '/') absolute.push_back('/');
  }
  absolute.append(native_path);
  std::string windows = "Z:";
  for (char c : absolute) {
    if (c == '/') {
      if (!windows.empty() && windows.back() == '\\') continue;
      windows.push_back('\\');
    } else {
      windows.push_back(c);
    }
  }
  return windows;
}

}  // namespace morvex::wine_paths
