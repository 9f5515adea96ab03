// Text as the host receives it: converted to the thread's ANSI code page
// (the host's text) and read back as the host reads it.
#ifndef MORVEX_PLATFORM_CODE_PAGE_ROUND_TRIP_H
#define MORVEX_PLATFORM_CODE_PAGE_ROUND_TRIP_H

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace morvex {

// The text after the round trip: what the code page cannot hold has become
// its default character or (on Windows) a best-fit look-alike. Nothing when
// the conversion itself failed.
std::optional<std::u16string> through_code_page(Platform& platform, std::u16string_view text);

// Whether the code page holds every character of the text: false when the
// round trip changes it. A conversion that fails as a whole is not judged
// here (true): whoever converts the text sees it fail.
bool survives_code_page(Platform& platform, std::u16string_view text);

}  // namespace morvex

#endif
