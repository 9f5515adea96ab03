/*
 * Sends text to the ANSI code page and back through the platform, and takes any difference from
 * the original as a character the code page lacks.
 */
#include "platform/code_page_round_trip.h"

namespace morvex {

std::optional<std::u16string> through_code_page(Platform& platform, std::u16string_view text) {
  const std::optional<std::string> narrow = platform.to_ansi(text);
  if (!narrow) return std::nullopt;
  return platform.from_ansi(*narrow);
}

bool survives_code_page(Platform& platform, std::u16string_view text) {
  const std::optional<std::u16string> received = through_code_page(platform, text);
  return !received || *received == text;
}

}  // namespace morvex
