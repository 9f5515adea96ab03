#include "common/terminal_text.h"

#include <optional>

#include "common/text.h"

namespace morvex {
namespace {

void append_code(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

// Well-formed UTF-8 with its control characters escaped: those of ASCII by
// their byte, U+0080 to U+009F (C2 80 to C2 9F) by their code point.
void append_escaped(std::string& out, std::string_view well_formed) {
  for (std::size_t i = 0; i < well_formed.size(); ++i) {
    const auto byte = static_cast<unsigned char>(well_formed[i]);
    if (byte < 0x20 || byte == 0x7F) {
      append_code(out, byte);
    } else if (byte == 0xC2 && static_cast<unsigned char>(well_formed[i + 1]) < 0xA0) {
      append_code(out, static_cast<unsigned char>(well_formed[++i]));
    } else {
      out += static_cast<char>(byte);
    }
  }
}

}  // namespace

std::string escape_control_characters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Break> found = first_utf8_break(utf8);
    append_escaped(out, utf8.substr(0, found ? found->offset : utf8.size()));
    if (!found) break;
    for (std::size_t k = 0; k < found->length; ++k) {
      append_code(out, static_cast<unsigned char>(utf8[found->offset + k]));
    }
    utf8.remove_prefix(found->offset + found->length);
  }
  return out;
}

}  // namespace morvex
