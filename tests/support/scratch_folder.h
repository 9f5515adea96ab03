// A real folder of its own under the system's temporary folder, made fresh
// and removed with all it holds when the object goes (also what a test made
// unwritable). Its path is canonical: the long form on Windows, no link on
// Linux, so that paths built from it are the ones the system reports.
#ifndef MORVEX_TESTS_SUPPORT_SCRATCH_FOLDER_H
#define MORVEX_TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>
#include <string_view>

namespace morvex::testing {

class ScratchFolder {
 public:
  // prefix begins the folder's name (morvex-sweep-...). Throws when no
  // folder can be made.
  explicit ScratchFolder(std::string_view prefix = "morvex");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path(const std::filesystem::path& relative) const {
    return root_ / relative;
  }
  // Writes the bytes to the file below the folder, making the folders on
  // the way and replacing the file; answers its path. Throws when it cannot.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;
  // The bytes of a file below the folder; empty when it cannot be read.
  std::string read(const std::filesystem::path& relative) const;
  // A path below the folder (the folder itself for none) as the plug-in
  // names it: the Windows path, on Linux on the drive Z: that maps to the
  // root.
  std::u16string windows_path(const std::filesystem::path& relative = {}) const;

 private:
  std::filesystem::path root_;
};

}  // namespace morvex::testing

#endif
