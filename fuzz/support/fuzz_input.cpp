/*
 * Cuts a fuzzer's raw bytes into pieces and widens them to UTF-16 in several ways. as_text and
 * split_fields give views into the caller's bytes, which must outlive them; the decoders return
 * strings of their own.
 */
#include "fuzz_input.h"

#include "common/text.h"

namespace morvex::fuzz {

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view()
                   : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string_view> split_fields(std::string_view bytes, std::size_t max_fields) {
  std::vector<std::string_view> fields;
  // The + 1 keeps a place for the rest: "a\nb\nc" with a maximum of 2 gives "a" and "b\nc".
  while (!bytes.empty() && fields.size() + 1 < max_fields) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) break;
    fields.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  if (!bytes.empty()) fields.push_back(bytes);
  return fields;
}

std::u16string latin1(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  // Cast to unsigned first, as a signed char of 0xE9 would widen to 0xFFE9.
  for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

std::u16string utf8(std::string_view bytes) { return decode_utf8(bytes); }

std::u16string utf16le(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first: 41 00 gives 0x0041. Surrogates are not checked, so unpaired ones
    // can be produced.
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

std::uint32_t digest(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char byte : bytes) {
    // The product wraps at 32 bits, which the hash relies on. Empty input gives the starting
    // value.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace morvex::fuzz
