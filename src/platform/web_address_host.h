// The authority of a web address (what stands between "://" and the path)
// as a browser reads it, and as the shell is handed it. Judged alike for
// both flavours; only the IDNA conversion of a label is the system's.
#ifndef MORVEX_PLATFORM_WEB_ADDRESS_HOST_H
#define MORVEX_PLATFORM_WEB_ADDRESS_HOST_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// The authority in ASCII: the host, each of its labels beyond ASCII
// converted by IDNA and the others as written, then ":" and the port when
// one is given. Nothing when it holds user information ("@"), or the host
// is empty, percent-encoded, only dots, has an empty label, a character no
// host name holds or a label IDNA refuses, or is an IP literal other than
// IPv6 (IPvFuture), or the port is empty or outside 1 to 65535.
std::optional<std::string> authority_for_shell(std::u16string_view authority);

// The system's IDNA conversion of one host label that holds characters
// beyond ASCII, as the system's browsers write it ("Bücher" is
// "xn--bcher-kva"); nothing when the system refuses the label.
std::optional<std::string> idna_label_to_ascii(std::u16string_view label);

// What a label in IDNA's ASCII form ("xn--" and Punycode) stands for, as
// the system's IDNA decodes it; nothing when it is not valid Punycode.
std::optional<std::u16string> idna_label_from_ascii(const std::string& ascii);

}  // namespace morvex

#endif
