/*
 * Turns an address into the ASCII text for the shell, or into nothing at the first check that
 * fails. The address is cut into scheme, authority and rest; authority_for_shell converts the
 * authority, and the rest is checked and percent-encoded here. The rejoined text must then also
 * pass the system's URL parser.
 */
#include "platform/web_address.h"

#include <algorithm>

#include "common/text.h"
#include "platform/url_characters.h"
#include "platform/web_address_host.h"

namespace morvex {
namespace {

// "http://" or "https://" in any letter case of ASCII alone.
std::size_t scheme_length(std::u16string_view address) {
  for (const std::u16string_view scheme :
       {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
    if (address.size() >= scheme.size() &&
        std::equal(scheme.begin(), scheme.end(), address.begin(), [](char16_t s, char16_t a) {
          // Folds A to Z only, so a character such as "ſ", which wider case rules equate with "s",
          // does not match.
          return s == (a >= u'A' && a <= u'Z' ? a - u'A' + u'a' : a);
        })) {
      return scheme.size();
    }
  }
  return 0;
}

// The path, the query and the fragment for the shell: ASCII as written,
// every other character percent-encoded.
std::optional<std::string> rest_for_shell(std::u16string_view rest) {
  std::string ascii;
  bool in_query_or_fragment = false;
  bool in_fragment = false;
  for (std::size_t at = 0; at < rest.size();) {
    const std::optional<CodePoint> c = code_point_at(rest, at);
    if (!c) return std::nullopt;
    const char32_t value = c->value;
    // From here on, at points behind the character just read, which the "%" check below relies on.
    at += c->units;
    if (value >= 0x80) {
      if (!may_stand_beyond_ascii(value)) return std::nullopt;
      append_percent_encoded(ascii, value);
      continue;
    }
    if (!is_url_character(value)) return std::nullopt;
    // Both digits must exist before they are read: in "/a%4" at is 3 and the size 4, so at + 1
    // reaches the end and the address is refused.
    if (value == U'%' &&
        (at + 1 >= rest.size() || !is_hex_digit(rest[at]) || !is_hex_digit(rest[at + 1]))) {
      return std::nullopt;
    }
    if (value == U'#') {
      if (in_fragment) return std::nullopt;
      in_fragment = true;
    }
    in_query_or_fragment = in_query_or_fragment || value == U'?' || value == U'#';
    if ((value == U'[' || value == U']') && !in_query_or_fragment) return std::nullopt;
    ascii.push_back(static_cast<char>(value));
  }
  return ascii;
}

std::string with_brackets_encoded(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (c == '[') {
      encoded += "%5B";
    } else if (c == ']') {
      encoded += "%5D";
    } else {
      encoded.push_back(c);
    }
  }
  return encoded;
}

}  // namespace

std::optional<std::u16string> web_address_for_shell(std::u16string_view address) {
  const std::size_t authority_start = scheme_length(address);
  if (authority_start == 0) return std::nullopt;
  const std::size_t authority_end =
      std::min(address.find_first_of(u"/?#", authority_start), address.size());
  const std::optional<std::string> authority =
      authority_for_shell(address.substr(authority_start, authority_end - authority_start));
  if (!authority) return std::nullopt;
  const std::optional<std::string> rest = rest_for_shell(address.substr(authority_end));
  if (!rest) return std::nullopt;
  // Narrowing is lossless, as scheme_length matched only ASCII here; the scheme keeps its letter
  // case.
  const std::string front =
      std::string(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(authority_start)) +
      *authority;
  // Only the parser sees the encoded brackets; the text returned keeps them as written.
  if (!url_parser_reads_web_address(front + with_brackets_encoded(*rest))) return std::nullopt;
  return from_ascii(front + *rest);
}

bool is_web_address(std::u16string_view address) {
  return web_address_for_shell(address).has_value();
}

}  // namespace morvex
