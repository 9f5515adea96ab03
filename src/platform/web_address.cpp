#include "platform/web_address.h"

#include <string>

namespace morvex {
namespace {

bool is_hex_digit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The characters RFC 3986 lets a URL hold (unreserved, reserved and "%"),
// but the apostrophe, which a command line would take for a quote.
bool may_stand_in_url(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
    return true;
  }
  return std::u16string_view(u"-._~:/?#[]@!$&()*+,;=%").find(c) != std::u16string_view::npos;
}

char16_t lower_ascii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    if (lower_ascii(text[i]) != lower_prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_web_address(std::u16string_view address) {
  if (!starts_with_ignoring_case(address, u"http://") &&
      !starts_with_ignoring_case(address, u"https://")) {
    return false;
  }
  std::string ascii;
  ascii.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char16_t c = address[i];
    if (!may_stand_in_url(c)) return false;
    if (c == u'%' && (i + 2 >= address.size() || !is_hex_digit(address[i + 1]) ||
                      !is_hex_digit(address[i + 2]))) {
      return false;
    }
    ascii.push_back(static_cast<char>(c));
  }
  return url_parser_reads_web_address(ascii);
}

}  // namespace morvex
