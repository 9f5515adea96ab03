/*
 * Finds the best-fit bytes of a UTF-16 unit by binary search in the table of code page 1252 or
 * 936; other code pages give nothing.
 */
#include "native/best_fit.h"

#include <algorithm>
#include <iterator>

namespace morvex {

// best_fit_tables.cpp: sorted by unit.
extern const BestFit kBestFit1252[];
extern const std::size_t kBestFit1252Size;
extern const BestFit kBestFit936[];
extern const std::size_t kBestFit936Size;

std::optional<std::uint16_t> best_fit(int code_page, char16_t unit) {
  const BestFit* begin = nullptr;
  std::size_t size = 0;
  if (code_page == 1252) {
    begin = kBestFit1252;
    size = kBestFit1252Size;
  } else if (code_page == 936) {
    begin = kBestFit936;
    size = kBestFit936Size;
  } else {
    return std::nullopt;
  }
  const BestFit* end = begin + size;
  const BestFit* found = std::lower_bound(
      begin, end, unit, [](const BestFit& entry, char16_t key) { return entry.unit < key; });
  // The search stops at the first entry not below unit, perhaps a neighbour: between entries 0x100
  // and 0x102, 0x101 lands on 0x102.
  if (found == end || found->unit != unit) return std::nullopt;
  return found->bytes;
}

}  // namespace morvex
