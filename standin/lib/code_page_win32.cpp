// The thread's ANSI code page, as the plug-in converts on Windows.
#include <windows.h>

#include "code_page.h"
#include "common/text.h"

namespace morvex::standin {
namespace {

// The first call, with no buffer, asks only for the length in UTF-16 units; the second fills the
// string. The input size is passed explicitly, so no terminator is counted: "abc" gives 3 in code
// page 1252. Empty text returns early because Windows rejects an input size of 0.
std::u16string wide_from_host(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(length), u'\0');
  // wchar_t has 16 bits on Windows, so the u16string's own storage can receive the units.
  MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()),
                      reinterpret_cast<wchar_t*>(wide.data()), length);
  return wide;
}

std::string host_from_wide(const std::u16string& wide) {
  if (wide.empty()) return {};
  const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
  const int length = WideCharToMultiByte(CP_THREAD_ACP, 0, units, static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, units, static_cast<int>(wide.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string utf8_from_host(std::string_view host_text) {
  return to_utf8(wide_from_host(host_text));
}

std::string host_from_utf8(std::string_view utf8) { return host_from_wide(decode_utf8(utf8)); }

// Nothing is kept between calls: CP_THREAD_ACP makes Windows look up the thread's code page at
// each conversion.
void reload_code_page() {}

std::optional<std::string> code_page_refusal() { return std::nullopt; }

}  // namespace morvex::standin
