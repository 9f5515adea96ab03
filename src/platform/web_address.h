// Whether an address may be handed to the shell's "open", and as what: only
// a web address is, since the shell would as readily run a program's path,
// open a share or hand the text to any registered scheme.
//
// One declaration for both flavours. The same checks, in front of the
// system's own parts, judge the characters and the authority as a browser
// reads them; each system's IDNA converts an internationalised host
// (libidn2 on Linux, IdnToAscii on Windows) and its URL parser judges the
// structure (liburiparser on Linux, CreateUri on Windows), so that both
// flavours answer alike.
#ifndef MORVEX_PLATFORM_WEB_ADDRESS_H
#define MORVEX_PLATFORM_WEB_ADDRESS_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// The text to hand to the shell when the whole address is an absolute
// http or https URL (the scheme in any letter case) with a host; nothing
// otherwise. It is ASCII: the address as written when it is, otherwise with
// each host label beyond ASCII as IDNA writes it ("xn--...") and every
// other character beyond ASCII percent-encoded as UTF-8.
//
// The address holds only the characters a URL may (RFC 3986: no white
// space, control character, quotation mark, backslash, "<>^`{|}") with
// every "%" followed by two hex digits, and beyond ASCII only what
// may_stand_beyond_ascii allows, in the host only what IDNA converts alike
// everywhere. No user information, a host name or an IPv6 literal, a port
// from 1 to 65535 when one is written, "[" and "]" only around the IPv6
// literal or in the query and the fragment, "#" only once.
std::optional<std::u16string> web_address_for_shell(std::u16string_view address);

// Whether web_address_for_shell has a text for the address.
bool is_web_address(std::u16string_view address);

// The system's URL parser, given the ASCII text for the shell with "[" and
// "]" of the query and the fragment percent-encoded (RFC 3986 lets them
// stand only around an IP literal): whether it reads all of it as an http
// or https URL with a non-empty host.
bool url_parser_reads_web_address(std::string_view ascii);

}  // namespace morvex

#endif
