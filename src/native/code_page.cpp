#include "native/code_page.h"

#include <cerrno>

#include "common/text.h"
#include "native/best_fit.h"
#include "native/windows_936.h"

namespace morvex {
namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr const char* kUtf16 = "UTF-16BE";
#else
constexpr const char* kUtf16 = "UTF-16LE";
#endif

constexpr char kDefaultCharacter = '?';

bool is_undefined_in_1252(unsigned value) {
  return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

CodePage::CodePage(int number) : number_(number) {
  const std::string name = iconv_name_of(number);
  if (name.empty()) return;
  encoder_ = IconvHandle(name.c_str(), kUtf16);
  decoder_ = IconvHandle(kUtf16, name.c_str());
}

CodePage::BadBytes CodePage::character_for_bad_bytes(std::string_view rest) const {
  const auto byte = static_cast<unsigned char>(rest[0]);
  if (number_ == kDefaultCodePage && is_undefined_in_1252(byte)) return {byte, 1};
  if (number_ == windows_936::kCodePage) {
    if (byte == windows_936::kUndefinedByte) return {windows_936::kUndefinedByteCharacter, 1};
    // A lead byte takes the byte after it along, whatever it is, except the
    // end of the text and a zero byte.
    if (windows_936::is_lead_byte(byte) && rest.size() > 1 && rest[1] != '\0') {
      const auto trail = static_cast<unsigned char>(rest[1]);
      const char16_t user_defined = windows_936::user_defined_character(byte, trail);
      return {user_defined != 0 ? user_defined : u'?', 2};
    }
  }
  return {u'?', 1};
}

std::optional<std::uint16_t> CodePage::windows_bytes_for(char16_t unit) const {
  if (number_ == kDefaultCodePage && is_undefined_in_1252(unit)) return unit;
  if (number_ == windows_936::kCodePage) {
    if (unit == windows_936::kUndefinedByteCharacter) return windows_936::kUndefinedByte;
    if (const std::uint16_t bytes = windows_936::user_defined_bytes(unit)) return bytes;
  }
  return best_fit(number_, unit);
}

std::optional<std::string> CodePage::to_ansi(std::u16string_view text) {
  if (!encoder_.is_open()) return std::nullopt;
  const std::size_t n = text.size();
  // Sized once for the most any code page needs a unit; the output is cut
  // to what was written at the end. Sizing it again at every unit iconv
  // cannot convert would cost the length of the rest each time.
  std::string out(n * 4 + 4, '\0');
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < n) {
    // ASCII is the same in every ANSI code page; iconv only sees the rest.
    while (i < n && text[i] < 0x80) out[written++] = static_cast<char>(text[i++]);
    if (i == n) break;
    encoder_.reset();
    const IconvHandle::Step step =
        encoder_.convert(reinterpret_cast<const char*>(text.data() + i), (n - i) * 2,
                         out.data() + written, out.size() - written);
    written += step.produced;
    i += step.consumed / 2;
    if (step.error == 0 || (step.error == E2BIG && step.consumed > 0)) continue;
    // The unit at i cannot be converted. A surrogate, paired or not, is one
    // default character of its own, as Windows converts unit by unit.
    const char16_t unit = text[i++];
    const std::optional<std::uint16_t> bytes =
        is_high_surrogate(unit) || is_low_surrogate(unit) ? std::nullopt : windows_bytes_for(unit);
    if (!bytes) {
      out[written++] = kDefaultCharacter;
    } else if (*bytes > 0xFF) {
      out[written++] = static_cast<char>(*bytes >> 8);
      out[written++] = static_cast<char>(*bytes & 0xFF);
    } else {
      out[written++] = static_cast<char>(*bytes);
    }
  }
  out.resize(written);
  return out;
}

std::u16string CodePage::from_ansi(std::string_view bytes) {
  if (number_ == kUtf8CodePage) return decode_utf8(bytes);
  const std::size_t n = bytes.size();
  // A byte never gives more than one unit: sized once, cut at the end (see
  // to_ansi).
  std::u16string out(n + 2, u'\0');
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < n) {
    // A byte below 0x80 at a character boundary is a character of its own in
    // every ANSI code page (lead bytes of the double-byte ones are higher).
    while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) {
      out[written++] = static_cast<unsigned char>(bytes[i++]);
    }
    if (i == n) break;
    if (!decoder_.is_open()) {
      out[written++] = static_cast<unsigned char>(bytes[i++]);
      continue;
    }
    decoder_.reset();
    const IconvHandle::Step step =
        decoder_.convert(bytes.data() + i, n - i, reinterpret_cast<char*>(out.data() + written),
                         (out.size() - written) * 2);
    written += step.produced / 2;
    i += step.consumed;
    if (step.error == 0 || (step.error == E2BIG && step.consumed > 0)) continue;
    // Undefined, invalid or truncated at i: one character for the bad
    // byte (with its trail byte, where Windows takes that too), then go on.
    const BadBytes bad = character_for_bad_bytes(bytes.substr(i));
    out[written++] = bad.character;
    i += bad.length;
  }
  out.resize(written);
  return out;
}

}  // namespace morvex
