/*
 * Converts between UTF-16 and a numbered ANSI code page through iconv, replacing what cannot be
 * converted instead of giving up. Both directions copy ASCII runs themselves, hand the rest to
 * iconv, keep what it produced, and step over one bad character before going on. Without an
 * encoder to_ansi returns nothing, while from_ansi without a decoder still widens byte by byte.
 */
#include "platform/linux/code_page.h"

#include <cerrno>
#include <cstdlib>

#include "platform/linux/utf8_decoder.h"

namespace morvex {
namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
// Naming the byte order lets char16_t buffers be passed as raw bytes, and keeps iconv from putting
// a byte order mark in front of its output.
constexpr const char* kUtf16 = "UTF-16BE";
#else
constexpr const char* kUtf16 = "UTF-16LE";
#endif

constexpr char kDefaultCharacter = '?';

// Both directions carry these five values over unchanged under the default code page: byte 0x81
// becomes U+0081, and U+0081 becomes 0x81 again.
bool is_undefined_in_1252(unsigned value) {
  return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

int code_page_from_environment() {
  const char* setting = std::getenv("MORVEX_CODEPAGE");
  if (setting == nullptr || *setting == '\0') return kDefaultCodePage;
  char* end = nullptr;
  // strtol reports overflow through errno but never clears it, so an old error would otherwise
  // reject a good number.
  errno = 0;
  const long number = std::strtol(setting, &end, 10);
  // The whole setting must be a number from 1 to 65535; "1252x" stops at the x and gives 0, for
  // which iconv_name_of has no name.
  if (errno != 0 || *end != '\0' || number <= 0 || number > 65535) return 0;
  return static_cast<int>(number);
}

std::string iconv_name_of(int code_page) {
  switch (code_page) {
    case 0:
      return "";
    case kUtf8CodePage:
      return "UTF-8";
    case 20127:
      return "ASCII";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 20932:
      return "EUC-JP";
    case 51949:
      return "EUC-KR";
    case 54936:
      return "GB18030";
    case 28603:
      return "ISO-8859-13";
    case 28605:
      return "ISO-8859-15";
    default:
      // The last digit is the part number: 28592 gives ISO-8859-2. The range ends at part 9, so 13
      // and 15 have cases of their own.
      if (code_page >= 28591 && code_page <= 28599) {
        return "ISO-8859-" + std::to_string(code_page - 28590);
      }
      return "CP" + std::to_string(code_page);
  }
}

CodePage::CodePage(int number) : number_(number) {
  const std::string name = iconv_name_of(number);
  if (name.empty()) return;
  encoder_ = IconvHandle(name.c_str(), kUtf16);
  decoder_ = IconvHandle(kUtf16, name.c_str());
}

char16_t CodePage::character_for_bad_byte(unsigned char byte) const {
  if (number_ == kDefaultCodePage && is_undefined_in_1252(byte)) return byte;
  return u'?';
}

std::optional<std::string> CodePage::to_ansi(std::u16string_view text) {
  if (!encoder_.is_open()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // ASCII is the same in every ANSI code page; iconv only sees the rest.
    while (i < n && text[i] < 0x80) out.push_back(static_cast<char>(text[i++]));
    if (i == n) break;
    // Each run starts from the initial shift state, so nothing left by a failed conversion reaches
    // the text after it.
    encoder_.reset();
    const std::size_t start = out.size();
    const std::size_t room = (n - i) * 4 + 4;  // no code page needs more per unit
    out.resize(start + room);
    const IconvHandle::Step step = encoder_.convert(reinterpret_cast<const char*>(text.data() + i),
                                                    (n - i) * 2, out.data() + start, room);
    out.resize(start + step.produced);
    i += step.consumed / 2;
    // A full buffer after some progress only means another round with new room. Without progress
    // the character is replaced instead, or the same call would repeat forever.
    if (step.error == 0 || (step.error == E2BIG && step.consumed > 0)) continue;
    // The character at i cannot be converted.
    const char16_t unit = text[i];
    if (number_ == kDefaultCodePage && is_undefined_in_1252(unit)) {
      out.push_back(static_cast<char>(unit));
      ++i;
    } else if (is_high_surrogate(unit) && i + 1 < n && is_low_surrogate(text[i + 1])) {
      // A surrogate pair is one character and gets one "?", though it takes two units; a lone
      // surrogate falls to the branch below.
      out.push_back(kDefaultCharacter);
      i += 2;
    } else {
      out.push_back(kDefaultCharacter);
      ++i;
    }
  }
  return out;
}

std::u16string CodePage::from_ansi(std::string_view bytes) {
  if (number_ == kUtf8CodePage) return decode_utf8(bytes);
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    // A byte below 0x80 at a character boundary is a character of its own in
    // every ANSI code page (lead bytes of the double-byte ones are higher).
    while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) {
      out.push_back(static_cast<unsigned char>(bytes[i++]));
    }
    if (i == n) break;
    if (!decoder_.is_open()) {
      // Without a decoder the byte's value becomes the unit: 0xE9 gives U+00E9.
      out.push_back(static_cast<unsigned char>(bytes[i++]));
      continue;
    }
    decoder_.reset();
    const std::size_t start = out.size();
    const std::size_t room = n - i + 2;  // a byte never gives more than one unit
    out.resize(start + room);
    const IconvHandle::Step step = decoder_.convert(
        bytes.data() + i, n - i, reinterpret_cast<char*>(out.data() + start), room * 2);
    // iconv counts bytes while out counts units, so 6 bytes produced keep 3 units.
    out.resize(start + step.produced / 2);
    i += step.consumed;
    if (step.error == 0 || (step.error == E2BIG && step.consumed > 0)) continue;
    // Undefined, invalid or truncated at i: one character for the bad byte,
    // then go on with the next byte.
    out.push_back(character_for_bad_byte(static_cast<unsigned char>(bytes[i])));
    ++i;
  }
  return out;
}

}  // namespace morvex
