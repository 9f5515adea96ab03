#include "entry/menu_button.h"

#include <cstddef>

namespace morvex {
namespace {

// Whether the text holds exactly the name: its characters, then a
// terminator or the end of the given length. A length of 0 or less gives
// none, and the terminator alone ends the text.
bool holds_exactly(const char* param, int param_len, const char* name) noexcept {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (param_len > 0 && i >= static_cast<std::size_t>(param_len)) return false;
    if (param[i] != name[i]) return false;  // a terminator in param ends here too
  }
  return (param_len > 0 && i == static_cast<std::size_t>(param_len)) || param[i] == '\0';
}

}  // namespace

ImportKind import_kind_of(const char* param, int param_len) noexcept {
  if (param == nullptr) return ImportKind::single;
  if (holds_exactly(param, param_len, kOrientedButton)) return ImportKind::oriented;
  if (holds_exactly(param, param_len, kSeveralButton)) return ImportKind::several;
  return ImportKind::single;
}

}  // namespace morvex
