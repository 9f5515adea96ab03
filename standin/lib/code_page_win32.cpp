// The thread's ANSI code page, as the plug-in converts on Windows.
#include <windows.h>

#include "code_page.h"

namespace morvex::standin {
namespace {

std::wstring wide_from(UINT code_page, std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

std::string narrow_from(UINT code_page, const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                      length, nullptr, nullptr);
  return narrow;
}

}  // namespace

std::string utf8_from_host(std::string_view host_text) {
  return narrow_from(CP_UTF8, wide_from(CP_THREAD_ACP, host_text));
}

std::string host_from_utf8(std::string_view utf8) {
  return narrow_from(CP_THREAD_ACP, wide_from(CP_UTF8, utf8));
}

void reload_code_page() {}

}  // namespace morvex::standin
