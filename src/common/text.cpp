#include "common/text.h"

#include <utf8.h>

#include <iterator>

namespace morvex {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// How many bytes at the start of rest, which the library found not to begin
// a well-formed sequence, make its maximal ill-formed subpart: the lead
// byte and the bytes after it that still fit the sequence it began. The
// range allowed for the second byte rules out overlong forms, surrogates
// and values past U+10FFFF; the other bytes are always 0x80 to 0xBF.
std::size_t ill_formed_length(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  std::size_t length = 0;
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return 1;
  }
  std::size_t taken = 1;
  while (taken < length && taken < rest.size()) {
    const auto next = static_cast<unsigned char>(rest[taken]);
    const unsigned char min = taken == 1 ? second_min : 0x80;
    const unsigned char max = taken == 1 ? second_max : 0xBF;
    if (next < min || next > max) break;
    ++taken;
  }
  return taken;
}

}  // namespace

bool is_wide_space(char16_t unit) {
  switch (unit) {
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (unit >= 0x0009 && unit <= 0x000D) || (unit >= 0x2000 && unit <= 0x200A);
  }
}

std::u16string trim(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && is_wide_space(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_wide_space(text[begin])) ++begin;
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string from_ascii(std::string_view ascii) {
  std::u16string out;
  out.reserve(ascii.size());
  for (char c : ascii) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::optional<Utf8Break> first_utf8_break(std::string_view bytes) {
  const char* const end = bytes.data() + bytes.size();
  const char* const bad = utf8::find_invalid(bytes.data(), end);
  if (bad == end) return std::nullopt;
  const auto offset = static_cast<std::size_t>(bad - bytes.data());
  return Utf8Break{offset, ill_formed_length(bytes.substr(offset))};
}

namespace {

// The UTF-8 decoding both forms share: the well-formed runs decoded, each
// maximal ill-formed subpart handed to on_break (its bytes) to write.
template <typename OnBreak>
std::u16string decode_utf8_with(std::string_view bytes, OnBreak on_break) {
  std::u16string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::optional<Utf8Break> found = first_utf8_break(bytes);
    const std::size_t good = found ? found->offset : bytes.size();
    utf8::unchecked::utf8to16(bytes.data(), bytes.data() + good, std::back_inserter(out));
    if (!found) break;
    on_break(bytes.substr(good, found->length), out);
    bytes.remove_prefix(found->offset + found->length);
  }
  return out;
}

}  // namespace

std::u16string decode_utf8(std::string_view bytes) {
  return decode_utf8_with(
      bytes, [](std::string_view, std::u16string& out) { out.push_back(kReplacement); });
}

std::u16string decode_utf8_keeping_bytes(std::string_view bytes) {
  return decode_utf8_with(bytes, [](std::string_view ill_formed, std::u16string& out) {
    for (const char byte : ill_formed) {
      out.push_back(static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(byte)));
    }
  });
}

std::string to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code_point = text[i];
    if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (is_high_surrogate(text[i]) || is_low_surrogate(text[i])) {
      code_point = kReplacement;
    }
    utf8::unchecked::append(code_point, std::back_inserter(out));
  }
  return out;
}

std::string ascii_or_default_character(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

}  // namespace morvex
