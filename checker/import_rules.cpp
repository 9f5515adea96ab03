/*
 * Both questions go to the import's own is_web_address, so their answers cannot drift apart.
 */
#include "import_rules.h"

#include "download/version_check.h"

namespace morvex::checker {

bool address_would_be_opened(const std::u16string& address) { return is_web_address(address); }

bool is_web_photo_address(const std::u16string& address) { return is_web_address(address); }

}  // namespace morvex::checker
