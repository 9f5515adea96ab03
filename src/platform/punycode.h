// Punycode (RFC 3492), decoding only: what an "xn--" label of a host name
// stands for, so that a label written in IDNA's ASCII form is judged by
// what it decodes to.
#ifndef MORVEX_PLATFORM_PUNYCODE_H
#define MORVEX_PLATFORM_PUNYCODE_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// The code points that the Punycode text (without "xn--") encodes; nothing
// when it is not valid Punycode: a character outside letters, digits and
// "-", a number cut short, an overflow, or a code point beyond Unicode.
std::optional<std::u32string> decode_punycode(std::string_view encoded);

}  // namespace morvex

#endif
