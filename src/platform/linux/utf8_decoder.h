// UTF-8 to UTF-16 as Windows converts it: each invalid sequence (a stray
// byte, an overlong or truncated form, a surrogate, a value past U+10FFFF)
// becomes one U+FFFD per maximal ill-formed part, and the rest is kept.
#ifndef MORVEX_PLATFORM_LINUX_UTF8_DECODER_H
#define MORVEX_PLATFORM_LINUX_UTF8_DECODER_H

#include <string>
#include <string_view>

namespace morvex {

std::u16string decode_utf8(std::string_view bytes);

}  // namespace morvex

#endif
