// Windows paths on Linux, as Wine shows them: drive Z: is the root, so
// Z:\home\me\item.dat is /home/me/item.dat. Both sides are UTF-8 here.
// Self-contained (standard library only), so that the stand-in host can use
// the same mapping.
#ifndef MORVEX_NATIVE_WINE_PATHS_H
#define MORVEX_NATIVE_WINE_PATHS_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex::wine_paths {

// The native path of a Windows path: "Z:\a\b" and "\a\b" (the current
// drive is Z:) become "/a/b"; runs of backslashes count as one; a path with
// no drive and no leading backslash is relative to the working folder and
// keeps its form with "/" separators. Another drive, and the empty path,
// have no native path.
std::optional<std::string> to_native(std::string_view windows_path);

// The Windows form of a native path: "/a/b" becomes "Z:\a\b"; a relative
// path is made absolute against the working folder first.
std::string to_windows(std::string_view native_path);

}  // namespace morvex::wine_paths

#endif
