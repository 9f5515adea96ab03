// Where Windows' code page 936 (simplified Chinese) differs from iconv's
// CP936: the user-defined areas, the undefined single byte, and a lead byte
// followed by a byte that cannot be its trail byte.
#ifndef MORVEX_NATIVE_WINDOWS_936_H
#define MORVEX_NATIVE_WINDOWS_936_H

#include <cstdint>

namespace morvex::windows_936 {

inline constexpr int kCodePage = 936;
// 0xFF is no character of 936; Windows reads it as U+F8F5, and back.
inline constexpr unsigned char kUndefinedByte = 0xFF;
inline constexpr char16_t kUndefinedByteCharacter = 0xF8F5;

inline bool is_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The private-use character of a double byte in one of the three
// user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0), or 0.
char16_t user_defined_character(unsigned char lead, unsigned char trail);

// The double byte (lead << 8 | trail) of such a character, or 0.
std::uint16_t user_defined_bytes(char16_t unit);

}  // namespace morvex::windows_936

#endif
