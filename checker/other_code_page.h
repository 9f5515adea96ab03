// Bytes read in a code page other than the host's: what a file written in
// a double-byte code page (GBK, 936) says there, when read by the import in
// a single-byte one such as 1252.
#ifndef MORVEX_CHECKER_OTHER_CODE_PAGE_H
#define MORVEX_CHECKER_OTHER_CODE_PAGE_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex::checker {

// The double-byte code page whose text the checker recognises in bytes
// read in another code page.
inline constexpr int kOtherCodePage = 936;

// The bytes as text of that code page; nothing when this system cannot
// convert from it or a byte is no character of it.
std::optional<std::u16string> read_in_other_code_page(std::string_view bytes);

}  // namespace morvex::checker

#endif
