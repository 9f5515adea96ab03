// The native path that a file call works on, for a Windows path in UTF-8.
#ifndef MORVEX_NATIVE_NATIVE_PATH_H
#define MORVEX_NATIVE_NATIVE_PATH_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// Nothing for a path that names no file on Windows: an empty one, one on
// another drive, or one holding "?" or "*", which no Windows file name can
// hold (a character that the code page could not express arrives as "?",
// and must not find a file that happens to carry a "?" on Linux).
std::optional<std::string> native_path_of(std::string_view windows_path);

}  // namespace morvex

#endif
