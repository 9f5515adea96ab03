/*
 * Compares UTF-16 texts by Windows' ordinal case rule, which takes no account of the user's
 * locale.
 */
#include "platform/case_rule.h"

#include <windows.h>

#include <limits>

namespace morvex {

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  // The system call takes int lengths, which the cast below could not hold; texts this long count
  // as unequal, even when identical.
  if (a.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const int length = static_cast<int>(a.size());
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), length,
                              reinterpret_cast<const wchar_t*>(b.data()), length,
                              TRUE) == CSTR_EQUAL;
}

}  // namespace morvex
