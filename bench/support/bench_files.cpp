/*
 * Writes and reads whole files as raw bytes, without line-end translation, and turns a native path
 * into UTF-16 by way of its UTF-8 Windows form.
 */
#include "bench_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/text.h"
#include "native/wine_paths.h"

namespace morvex::bench {

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out errors in bytes still buffered; the stream's destructor would swallow
  // them.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string windows_path(const std::filesystem::path& native) {
  return decode_utf8(wine_paths::to_windows(native.u8string()));
}

}  // namespace morvex::bench
