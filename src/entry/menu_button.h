// The menu buttons of morvex.men, as their names reach ufusr.
#ifndef MORVEX_ENTRY_MENU_BUTTON_H
#define MORVEX_ENTRY_MENU_BUTTON_H

#include "driver/run_import.h"

namespace morvex {

inline constexpr char kOrientedButton[] = "MORVEX_IMPORT_ORIENTED";
inline constexpr char kSeveralButton[] = "MORVEX_IMPORT_SEVERAL";
inline constexpr char kOrderListButton[] = "MORVEX_ORDER_LIST";
inline constexpr char kReplaceButton[] = "MORVEX_REPLACE";

// The import that ufusr's parameter text asks for: NX hands the name of the
// menu button chosen, and nothing of use when run any other way. The name
// counts where the text holds exactly it, ended by a terminator or by the
// given length, with any blanks after it (NX may pad the name with blanks
// or NULs up to the length it hands); nothing past either end is read, and
// a null or empty text or one of another name (the first button's
// included) asks for the import as it has always been.
ImportKind import_kind_of(const char* param, int param_len) noexcept;

}  // namespace morvex

#endif
