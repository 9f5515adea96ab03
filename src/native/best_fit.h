// Windows' "best fit": with no flags, WideCharToMultiByte writes a
// character that a code page cannot hold exactly as a near one (A for
// A with macron, | for the broken bar), and only falls back to "?" for
// the rest. The Linux flavour uses the same mappings.
#ifndef MORVEX_NATIVE_BEST_FIT_H
#define MORVEX_NATIVE_BEST_FIT_H

#include <cstdint>
#include <optional>

namespace morvex {

struct BestFit {
  char16_t unit;
  std::uint16_t bytes;  // one byte, or lead byte << 8 | trail byte
};

// The best-fit bytes of the unit in the code page (1252 and 936 are
// known), or nothing.
std::optional<std::uint16_t> best_fit(int code_page, char16_t unit);

}  // namespace morvex

#endif
