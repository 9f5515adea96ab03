// Whether an address may be handed to the shell's "open": only a web
// address is, since the shell would as readily run a program's path, open a
// share or hand the text to any registered scheme.
//
// One declaration for both flavours; each system's own URL parser judges
// the structure (liburiparser on Linux, CreateUri on Windows), after the
// same checks of the characters in front of it, so that both flavours
// answer alike.
#ifndef MORVEX_PLATFORM_WEB_ADDRESS_H
#define MORVEX_PLATFORM_WEB_ADDRESS_H

#include <string_view>

namespace morvex {

// True when the whole text is an absolute http or https URL (the scheme in
// any letter case) with a host, made only of the characters a URL may hold
// (RFC 3986: no white space, control character, quotation mark, backslash
// or character beyond ASCII), with no apostrophe and with every "%" followed
// by two hex digits.
bool is_web_address(std::u16string_view address);

// The system's URL parser, given text that passed those checks: whether it
// reads all of it as an http or https URL with a non-empty host.
bool url_parser_reads_web_address(std::string_view ascii);

}  // namespace morvex

#endif
