/*
 * Builds the text of a URI from a path as the reports show it. artifact_uri picks the form from
 * how the path begins and leaves the bytes to encoded_path; the Windows forms are tried only where
 * a backslash counts as a separator.
 */
#include "artifact_uri.h"

#include <string_view>

namespace morvex::checker {
namespace {

#ifdef _WIN32
constexpr bool kBackslashSeparates = true;
#else
constexpr bool kBackslashSeparates = false;
#endif

bool is_separator(char c) { return c == '/' || (kBackslashSeparates && c == '\\'); }

bool is_unreserved(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

bool is_drive_letter(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const auto letter = static_cast<unsigned char>(path[0]);
  return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
}

// The segments of a path, each percent-encoded, joined by "/".
std::string encoded_path(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  uri.reserve(path.size());
  for (const char c : path) {
    if (is_separator(c)) {
      uri += '/';
    } else if (is_unreserved(c)) {
      uri += c;
    } else {
      // A plain char may be negative, so the byte is made unsigned before its halves index kHex: a
      // space, 0x20, gives %20.
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

}  // namespace

std::string artifact_uri(const std::string& shown) {
  const std::string_view path = shown;
  if (kBackslashSeparates && path.size() > 2 && is_separator(path[0]) && is_separator(path[1])) {
    // \\server\share\...: the server is the URI's host.
    return "file:" + encoded_path(path);
  }
  // C:a.txt has no separator after the colon, so it falls through to the last line and becomes
  // C%3Aa.txt.
  if (kBackslashSeparates && is_drive_letter(path) && path.size() > 2 && is_separator(path[2])) {
    // C:\...: the drive as RFC 8089 writes it, with its colon.
    return "file:///" + std::string(path.substr(0, 2)) + encoded_path(path.substr(2));
  }
  if (!path.empty() && is_separator(path[0])) return "file://" + encoded_path(path);
  return encoded_path(path);
}

}  // namespace morvex::checker
