// The platform for another ANSI code page: CP_THREAD_ACP follows the
// thread's locale, so the thread takes the first locale of the system whose
// ANSI code page that is.
#include <windows.h>

#include "platform/make_platform.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

struct LocaleSearch {
  UINT code_page = 0;
  LCID found = 0;
};

BOOL CALLBACK take_matching_locale(LPWSTR name, DWORD, LPARAM parameter) {
  auto& search = *reinterpret_cast<LocaleSearch*>(parameter);
  DWORD code_page = 0;
  if (GetLocaleInfoEx(name, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&code_page), sizeof code_page / sizeof(WCHAR)) &&
      code_page == search.code_page) {
    search.found = LocaleNameToLCID(name, 0);
    return search.found == 0;  // carry on only when it has no identifier
  }
  return TRUE;
}

}  // namespace

std::unique_ptr<Platform> make_platform_for_code_page(int code_page) {
  if (code_page <= 0) return nullptr;
  LocaleSearch search;
  search.code_page = static_cast<UINT>(code_page);
  EnumSystemLocalesEx(take_matching_locale, LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&search),
                      nullptr);
  if (search.found == 0 || !SetThreadLocale(search.found)) return nullptr;
  return std::make_unique<Win32Platform>();
}

}  // namespace morvex
