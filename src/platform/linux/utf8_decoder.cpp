/*
 * Decodes UTF-8 in one pass: the lead byte fixes the length and the range of the second byte, the
 * following bytes add six bits each, and the finished code point is written as one or two UTF-16
 * units.
 */
#include "platform/linux/utf8_decoder.h"

#include <cstddef>

namespace morvex {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The range allowed for the second byte after a given lead byte; the others
// are always 0x80 to 0xBF. Narrowing the second byte is what rules out
// overlong forms, surrogates and values past U+10FFFF.
struct LeadByte {
  int length;  // 0: not a lead byte
  unsigned char second_min;
  unsigned char second_max;
};

LeadByte classify_lead(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // This test has to come before the wider E1 to EF range, which would let surrogates through.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

void append_code_point(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200, give
    // 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string decode_utf8(std::string_view bytes) {
  std::u16string out;
  // Enough for any input, as no sequence yields more units than it has bytes.
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const LeadByte shape = classify_lead(lead);
    if (shape.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: for length 3 it is 0x0F, so E2 82 AC starts with 2
    // and ends as 0x20AC.
    char32_t cp = lead & (0x7F >> shape.length);
    std::size_t taken = 1;
    bool complete = true;
    for (; taken < static_cast<std::size_t>(shape.length); ++taken) {
      if (i + taken >= n) {
        complete = false;
        break;
      }
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const unsigned char min = taken == 1 ? shape.second_min : 0x80;
      const unsigned char max = taken == 1 ? shape.second_max : 0xBF;
      if (next < min || next > max) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (complete) {
      append_code_point(out, cp);
    } else {
      out.push_back(kReplacement);
    }
    // A byte that broke the sequence is not counted in taken and is read again as a lead: E2 82 41
    // gives U+FFFD and then "A".
    i += taken;
  }
  return out;
}

}  // namespace morvex
