#include "common/case_rule.h"

#include <windows.h>

#include <limits>

namespace morvex {

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  if (a.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const int length = static_cast<int>(a.size());
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), length,
                              reinterpret_cast<const wchar_t*>(b.data()), length,
                              TRUE) == CSTR_EQUAL;
}

// The ordinal comparison above compares in upper case, by the system's own
// table; the invariant locale's mapping uses that table too.
std::u16string folded_case(std::u16string_view text) {
  std::u16string folded(text);
  if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return folded;
  }
  const int length = static_cast<int>(text.size());
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE,
                reinterpret_cast<const wchar_t*>(text.data()), length,
                reinterpret_cast<wchar_t*>(folded.data()), length, nullptr, nullptr, 0);
  return folded;
}

}  // namespace morvex
