// The import's own rules that the checker asks beyond those the stages
// answer themselves, each in one place.
#ifndef MORVEX_CHECKER_IMPORT_RULES_H
#define MORVEX_CHECKER_IMPORT_RULES_H

#include <optional>
#include <string>

#include "platform/platform.h"

namespace morvex::checker {

// Whether "Update" would hand the address to the shell.
bool address_would_be_opened(const std::u16string& address);

// Whether a photo address is a web address.
bool is_web_photo_address(const std::u16string& address);

// The Windows code page a --codepage value names: a number ("1252"), or
// "CP1252", "windows-1252", "UTF-8" in any letter case. Nothing when it
// names none.
std::optional<int> code_page_number(const std::string& setting);

}  // namespace morvex::checker

#endif
