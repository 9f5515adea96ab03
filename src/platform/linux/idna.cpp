// The IDNA conversion of the Linux flavour: libidn2, with the mapping of
// UTS #46 and IDNA2008's rules, as the browsers convert host names.
#include <idn2.h>

#include <memory>

#include "common/text.h"
#include "platform/web_address_host.h"

namespace morvex {

std::optional<std::string> idna_label_to_ascii(std::u16string_view label) {
  const std::string utf8 = to_utf8(label);
  char* converted = nullptr;
  // Non-transitional: "ß" stays a letter of its own, as the browsers keep it.
  const int result =
      idn2_to_ascii_8z(utf8.c_str(), &converted, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  const std::unique_ptr<char, decltype(&idn2_free)> owned(converted, &idn2_free);
  if (result != IDN2_OK || converted == nullptr) return std::nullopt;
  return std::string(converted);
}

std::optional<std::u16string> idna_label_from_ascii(const std::string& ascii) {
  char* decoded = nullptr;
  // Decoding only: whether the decoded label is one IDNA writes back as
  // this one, the shared rule asks idna_label_to_ascii.
  const int result = idn2_to_unicode_8z8z(ascii.c_str(), &decoded, 0);
  const std::unique_ptr<char, decltype(&idn2_free)> owned(decoded, &idn2_free);
  if (result != IDN2_OK || decoded == nullptr) return std::nullopt;
  return decode_utf8(decoded);
}

}  // namespace morvex
