#include "platform/web_address_host.h"

#include <algorithm>

#include "platform/url_characters.h"

namespace morvex {
namespace {

constexpr auto npos = std::u16string_view::npos;

bool is_ascii_letter_or_digit(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

std::optional<std::string> converted_label(std::u16string_view label);

bool equal_ignoring_ascii_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
           return lower(x) == lower(y);
         });
}

// A label in IDNA's ASCII form ("xn--" and Punycode) is one only when it
// decodes to a label beyond ASCII that IDNA writes back as this very
// label, as a browser judges it.
bool is_idna_ascii_form(const std::string& ascii) {
  // Letter case means nothing in an ASCII label; Windows decodes only the
  // small "xn--".
  std::string small = ascii;
  for (char& c : small) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::optional<std::u16string> decoded = idna_label_from_ascii(small);
  if (!decoded || decoded->empty()) return false;
  const std::optional<std::string> written = converted_label(*decoded);
  return written && equal_ignoring_ascii_case(*written, ascii);
}

bool begins_with_ace_prefix(const std::string& ascii) {
  return ascii.size() >= 4 && equal_ignoring_ascii_case(ascii.substr(0, 4), "xn--");
}

// Letters, digits, "-" and "_", as host names are written in ASCII.
std::optional<std::string> ascii_label(std::u16string_view label) {
  std::string ascii;
  for (const char16_t c : label) {
    if (!is_ascii_letter_or_digit(c) && c != u'-' && c != u'_') return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  if (begins_with_ace_prefix(ascii) && !is_idna_ascii_form(ascii)) return std::nullopt;
  return ascii;
}

// What IDNA made of a label: one label of letters, digits and "-", 1 to 63
// characters long, neither beginning nor ending with "-".
bool is_converted_label(const std::string& ascii) {
  return !ascii.empty() && ascii.size() <= 63 && ascii.front() != '-' && ascii.back() != '-' &&
         std::all_of(ascii.begin(), ascii.end(), [](char c) {
           return is_ascii_letter_or_digit(static_cast<char32_t>(c)) || c == '-';
         });
}

// A label beyond ASCII, kept to what every IDNA the systems use writes
// alike: letters, digits and "-" of ASCII beside the characters
// may_stand_in_host_beyond_ascii allows; no "-" at either end nor in the
// third and fourth place (which "xn--" holds); and when it holds a script
// written from right to left, only that and digits, beginning with it.
std::optional<std::string> converted_label(std::u16string_view label) {
  // Longer ones cannot make a label of 63 characters.
  if (label.size() > 255) return std::nullopt;
  std::u32string code_points;
  for (std::size_t at = 0; at < label.size();) {
    const std::optional<CodePoint> c = code_point_at(label, at);
    if (!c) return std::nullopt;
    const bool allowed = c->value < 0x80 ? is_ascii_letter_or_digit(c->value) || c->value == U'-'
                                         : may_stand_in_host_beyond_ascii(c->value);
    if (!allowed) return std::nullopt;
    code_points.push_back(c->value);
    at += c->units;
  }
  if (code_points.front() == U'-' || code_points.back() == U'-' ||
      (code_points.size() >= 4 && code_points[2] == U'-' && code_points[3] == U'-')) {
    return std::nullopt;
  }
  if (std::any_of(code_points.begin(), code_points.end(), is_right_to_left)) {
    const bool one_direction =
        is_right_to_left(code_points.front()) &&
        std::all_of(code_points.begin(), code_points.end(), [](char32_t c) {
          return is_right_to_left(c) || (c >= U'0' && c <= U'9') || c == U'-';
        });
    if (!one_direction) return std::nullopt;
  }
  std::optional<std::string> ascii = idna_label_to_ascii(label);
  if (!ascii || !is_converted_label(*ascii)) return std::nullopt;
  return ascii;
}

// IDNA maps some characters before it converts (U+013F to "l" and a middle
// dot, which may not stand there): a label is taken only when what it
// became is itself a label, so that the address handed on judges as itself.
std::optional<std::string> label_beyond_ascii(std::u16string_view label) {
  std::optional<std::string> ascii = converted_label(label);
  if (ascii && begins_with_ace_prefix(*ascii) && !is_idna_ascii_form(*ascii)) return std::nullopt;
  return ascii;
}

std::optional<std::string> host_name(std::u16string_view host) {
  std::string ascii;
  std::size_t label_start = 0;
  bool beyond_ascii = false;
  for (std::size_t at = 0; at <= host.size();) {
    const std::optional<CodePoint> c =
        at < host.size() ? code_point_at(host, at) : CodePoint{U'.', 0};
    if (!c) return std::nullopt;
    if (separates_host_labels(c->value)) {
      const std::u16string_view label = host.substr(label_start, at - label_start);
      if (label.empty()) return std::nullopt;
      const std::optional<std::string> written =
          beyond_ascii ? label_beyond_ascii(label) : ascii_label(label);
      if (!written) return std::nullopt;
      if (!ascii.empty()) ascii.push_back('.');
      ascii += *written;
      beyond_ascii = false;
      label_start = at + std::max<std::size_t>(c->units, 1);
      at = label_start;
      continue;
    }
    beyond_ascii = beyond_ascii || c->value >= 0x80;
    at += c->units;
  }
  return ascii;
}

// "[", an IPv6 address, "]": the URL parser judges the address itself.
std::optional<std::string> ip_literal(std::u16string_view host) {
  const std::u16string_view address = host.substr(1, host.size() - 2);
  // IPvFuture ("[v1.x]") is no address anything here could open.
  if (address.empty() || address.front() == u'v' || address.front() == u'V') return std::nullopt;
  std::string ascii = "[";
  for (const char16_t c : address) {
    if (!is_hex_digit(c) && c != u':' && c != u'.') return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return ascii + "]";
}

// Decimal digits for a number from 1 to 65535.
bool is_port(std::u16string_view port) {
  if (port.empty()) return false;
  unsigned long value = 0;
  for (const char16_t c : port) {
    if (c < u'0' || c > u'9') return false;
    value = std::min(value * 10 + (c - u'0'), 100000UL);
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<std::string> authority_for_shell(std::u16string_view authority) {
  if (authority.empty() || authority.find(u'@') != npos) return std::nullopt;
  std::size_t host_end = 0;
  std::optional<std::string> ascii;
  if (authority.front() == u'[') {
    const std::size_t close = authority.find(u']');
    if (close == npos) return std::nullopt;
    host_end = close + 1;
    ascii = ip_literal(authority.substr(0, host_end));
  } else {
    host_end = std::min(authority.find(u':'), authority.size());
    ascii = host_name(authority.substr(0, host_end));
  }
  if (!ascii) return std::nullopt;
  if (host_end == authority.size()) return ascii;
  if (authority[host_end] != u':') return std::nullopt;
  const std::u16string_view port = authority.substr(host_end + 1);
  if (!is_port(port)) return std::nullopt;
  return *ascii + ":" + std::string(port.begin(), port.end());
}

}  // namespace morvex
