// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
#ifndef MORVEX_BENCH_SUPPORT_TEMP_FOLDER_H
#define MORVEX_BENCH_SUPPORT_TEMP_FOLDER_H

#include <filesystem>
#include <string>
#include <string_view>

namespace morvex::bench {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes the bytes to the file, replacing it; throws when it cannot.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The Windows form of a native path as the plug-in sees it on Linux (Z:\...).
std::u16string windows_path(const std::filesystem::path& native);

}  // namespace morvex::bench

#endif
