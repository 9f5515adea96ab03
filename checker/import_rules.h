// The import's own rules that the checker asks, each in one place. Where a
// rule still lives inside the driver, the function here says so and is to
// be replaced by the product's own function when it has one.
#ifndef MORVEX_CHECKER_IMPORT_RULES_H
#define MORVEX_CHECKER_IMPORT_RULES_H

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace morvex::checker {

// The message of an import that cannot read the download file.
std::u16string unreadable_file_message(const std::u16string& download_path);

// The message of an import that refuses the download file for its size,
// or nothing when the size is accepted.
std::optional<std::u16string> file_size_refusal(std::uintmax_t size,
                                                const std::u16string& download_path);

// The message of an import that refuses the template name, or nothing.
std::optional<std::u16string> template_name_refusal(Platform& platform,
                                                    const std::u16string& template_name);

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
