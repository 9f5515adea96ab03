// The host's 8-bit text: the thread's ANSI code page on Windows; on Linux
// the code page named by MORVEX_CODEPAGE (default 1252; a Windows number
// or an iconv name, common/code_page_names.h), converted as the plug-in's
// Linux flavour converts it (native/code_page.h). Inside the stand-in
// everything is UTF-8.
#ifndef MORVEX_STANDIN_CODE_PAGE_H
#define MORVEX_STANDIN_CODE_PAGE_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex::standin {

// Never fails: a byte that the code page does not define becomes the
// character of the same value (0x81 in 1252 is U+0081), as on Windows.
std::string utf8_from_host(std::string_view host_text);

// A character the code page cannot hold becomes its best fit or "?" (as
// Windows converts it), except the characters
// U+0080 to U+00FF that stand for an undefined byte: they become that byte
// again, so that a name read from the host goes back unchanged.
std::string host_from_utf8(std::string_view utf8);

// Reads MORVEX_CODEPAGE again.
void reload_code_page();

// Why the code page asked for cannot be used, or nothing: on Linux
// MORVEX_CODEPAGE names no code page, or one this system cannot convert
// (the calls then take bytes as Latin-1); Windows's own is always used.
std::optional<std::string> code_page_refusal();

}  // namespace morvex::standin

#endif
