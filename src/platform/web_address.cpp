#include "platform/web_address.h"

#include <algorithm>
#include <string>

#include "platform/case_rule.h"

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

// RFC 3986 lets "[" and "]" stand only around an IP address that is the
// host, and "#" only once, before the fragment. Some parsers read past a
// stray one, so these are judged here, alike for every flavour. The address
// begins with its scheme and "://".
bool delimiters_in_place(std::u16string_view address) {
  constexpr auto npos = std::u16string_view::npos;
  if (std::count(address.begin(), address.end(), u'#') > 1) return false;
  const std::size_t authority_start = address.find(u"://") + 3;
  const std::size_t authority_end =
      std::min(address.find_first_of(u"/?#", authority_start), address.size());
  if (address.find_first_of(u"[]", authority_end) != npos) return false;
  const std::u16string_view authority =
      address.substr(authority_start, authority_end - authority_start);
  const std::size_t at = authority.rfind(u'@');
  const std::size_t host_start = at == npos ? 0 : at + 1;
  if (authority.substr(0, host_start).find_first_of(u"[]") != npos) return false;
  const std::u16string_view host = authority.substr(host_start);
  if (host.find_first_of(u"[]") == npos) return true;
  // One pair, "[" first.
  const std::size_t close = host.find(u']');
  return host.front() == u'[' && host.find(u'[', 1) == npos && close != npos &&
         host.find(u']', close + 1) == npos;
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
  return delimiters_in_place(address) && url_parser_reads_web_address(ascii);
}

}  // namespace morvex
