#include "entry/menu_button.h"

#include <cstddef>
#include <string_view>

namespace morvex {
namespace {

// The name the text holds: its characters up to a terminator or the given
// length (a length of 0 or less gives none: the terminator alone ends it),
// without the blanks that pad it. Nothing past either end is read.
std::string_view button_name(const char* param, int param_len) noexcept {
  std::size_t end = 0;
  while ((param_len <= 0 || end < static_cast<std::size_t>(param_len)) && param[end] != '\0') {
    ++end;
  }
  while (end > 0 && param[end - 1] == ' ') --end;
  return {param, end};
}

}  // namespace

ImportKind import_kind_of(const char* param, int param_len) noexcept {
  if (param == nullptr) return ImportKind::single;
  const std::string_view name = button_name(param, param_len);
  if (name == kOrientedButton) return ImportKind::oriented;
  if (name == kSeveralButton) return ImportKind::several;
  if (name == kOrderListButton) return ImportKind::order_list;
  if (name == kReplaceButton) return ImportKind::replace;
  return ImportKind::single;
}

}  // namespace morvex
