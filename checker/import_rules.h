// The import's own rules that the checker asks beyond those the stages
// answer themselves, each in one place.
#ifndef MORVEX_CHECKER_IMPORT_RULES_H
#define MORVEX_CHECKER_IMPORT_RULES_H

#include <string>

#include "platform/platform.h"

namespace morvex::checker {

// Whether "Update" would hand the address to the shell.
bool address_would_be_opened(const std::u16string& address);

// Whether a photo address is a web address.
bool is_web_photo_address(const std::u16string& address);

}  // namespace morvex::checker

#endif
