/*
 * Moves raw bytes and UTF-16 texts between memory and a scratch file. The text functions do all
 * their transfers through scratch_write and scratch_read, which turn a short count into an
 * exception. A count or a flag goes before the text, so reads must follow the order of the writes.
 */
#include "scratch_list.h"

#include "platform/scratch_file.h"

namespace morvex::checker {

void scratch_write(std::FILE* file, const void* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file) != size) {
    throw std::runtime_error("the scratch file cannot be written");
  }
}

void scratch_read(std::FILE* file, void* data, std::size_t size) {
  // A file that ends early also gives a short count, so a cut-off record throws.
  if (size != 0 && std::fread(data, 1, size, file) != size) {
    throw std::runtime_error("the scratch file cannot be read");
  }
}

void scratch_write_text(std::FILE* file, const std::u16string& text) {
  // Counts UTF-16 units, not bytes: u"ab" is stored as a count of 2, then four bytes of text.
  const auto units = static_cast<std::uint32_t>(text.size());
  scratch_write(file, &units, sizeof units);
  scratch_write(file, text.data(), text.size() * sizeof(char16_t));
}

std::u16string scratch_read_text(std::FILE* file) {
  std::uint32_t units = 0;
  scratch_read(file, &units, sizeof units);
  std::u16string text(units, u'\0');
  scratch_read(file, text.data(), text.size() * sizeof(char16_t));
  return text;
}

void scratch_write_text(std::FILE* file, const std::optional<std::u16string>& text) {
  const std::uint8_t present = text ? 1 : 0;
  scratch_write(file, &present, sizeof present);
  if (text) scratch_write_text(file, *text);
}

void scratch_read_text(std::FILE* file, std::optional<std::u16string>& text) {
  std::uint8_t present = 0;
  scratch_read(file, &present, sizeof present);
  // A reused record may still hold an earlier text, which a zero flag must clear.
  text.reset();
  if (present != 0) text = scratch_read_text(file);
}

std::FILE* scratch_file() {
  std::FILE* file = open_scratch_file();
  if (file == nullptr) throw std::runtime_error("no scratch file can be made");
  return file;
}

}  // namespace morvex::checker
