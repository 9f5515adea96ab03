// The IDNA conversion of the Windows flavour: the system's own
// (IdnToAscii), the one its browsers and the shell convert host names with.
#include <windows.h>

#include <string>

#include "platform/web_address_host.h"

namespace morvex {

std::optional<std::string> idna_label_to_ascii(std::u16string_view label) {
  const std::wstring wide(label.begin(), label.end());
  const int length = static_cast<int>(wide.size());
  // No unassigned code points, and no rule of its own for ASCII: the shared
  // checks have judged those.
  const int needed = IdnToAscii(0, wide.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring converted(static_cast<std::size_t>(needed), L'\0');
  const int written = IdnToAscii(0, wide.data(), length, converted.data(), needed);
  if (written <= 0) return std::nullopt;
  std::string ascii;
  for (const wchar_t c : converted.substr(0, static_cast<std::size_t>(written))) {
    if (c == L'\0' || c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return ascii;
}

std::optional<std::u16string> idna_label_from_ascii(const std::string& ascii) {
  const std::wstring wide(ascii.begin(), ascii.end());
  const int length = static_cast<int>(wide.size());
  const int needed = IdnToUnicode(0, wide.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring decoded(static_cast<std::size_t>(needed), L'\0');
  const int written = IdnToUnicode(0, wide.data(), length, decoded.data(), needed);
  if (written <= 0) return std::nullopt;
  return std::u16string(decoded.begin(), decoded.begin() + written);
}

}  // namespace morvex
