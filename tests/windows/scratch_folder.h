// A folder of its own for one test, removed with everything in it.
#ifndef MORVEX_TESTS_WINDOWS_SCRATCH_FOLDER_H
#define MORVEX_TESTS_WINDOWS_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>

namespace morvex::testing {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The Windows path of a name inside the folder, as UTF-16.
  std::u16string windows_path(const std::u16string& name = u"") const;
  void write(const std::u16string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace morvex::testing

#endif
