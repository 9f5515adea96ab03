#include <windows.h>

#include <climits>
#include <stdexcept>

#include "thread_code_page.h"

namespace morvex::testing {
namespace {

LCID locale_of(unsigned code_page) {
  switch (code_page) {
    case 1252:
      return MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    case 936:
      return MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT);
    default:
      throw std::invalid_argument("no locale for this code page");
  }
}

}  // namespace

// CP_THREAD_ACP follows the thread's locale.
ThreadCodePage::ThreadCodePage(unsigned code_page) : saved_(GetThreadLocale()) {
  if (!SetThreadLocale(locale_of(code_page))) throw std::runtime_error("SetThreadLocale failed");
}

ThreadCodePage::~ThreadCodePage() { SetThreadLocale(static_cast<LCID>(saved_)); }

std::optional<std::u16string> system_from_code_page(unsigned code_page, std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  const int length = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  std::u16string text(static_cast<std::size_t>(units), u'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()),
                      units);
  return text;
}

std::optional<std::string> system_to_code_page(unsigned code_page, std::u16string_view text) {
  if (text.empty()) return std::string();
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(code_page, 0, units, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, 0, units, length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace morvex::testing
