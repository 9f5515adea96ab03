// Turning a fuzzer's bytes into the texts a stage takes.
#ifndef MORVEX_FUZZ_SUPPORT_FUZZ_INPUT_H
#define MORVEX_FUZZ_SUPPORT_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvex::fuzz {

std::string_view as_text(const std::uint8_t* data, std::size_t size);

// The pieces between line feeds; a final line feed ends the last piece and
// starts none. At most max_fields pieces: the last one keeps the rest.
std::vector<std::string_view> split_fields(std::string_view bytes, std::size_t max_fields);

// Each byte as the UTF-16 unit of the same value.
std::u16string latin1(std::string_view bytes);

// UTF-8 as Windows decodes it (U+FFFD for what is invalid), so that seeds
// and dictionaries stay readable and any character can still be reached.
std::u16string utf8(std::string_view bytes);

// Little-endian pairs of bytes as UTF-16 units; an odd last byte is dropped.
std::u16string utf16le(std::string_view bytes);

// A small number taken from the text, the same for the same text.
std::uint32_t digest(std::string_view bytes);

}  // namespace morvex::fuzz

#endif
