/*
 * Makes a folder with a name of its own under the temporary directory, writes files into it and
 * removes it at the end.
 */
#include "scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>

namespace morvex::testing {

ScratchFolder::ScratchFolder() {
  static unsigned sequence = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base /
            ("morvex-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++sequence));
    // false means the name is taken, perhaps by an earlier process with the same id, so the next
    // number is tried.
    if (std::filesystem::create_directory(path_)) break;
  }
  // The dialogs show long names; the short 8.3 form must not stand in.
  path_ = std::filesystem::canonical(path_);
}

ScratchFolder::~ScratchFolder() {
  // With an error code remove_all reports failure without throwing, as a destructor needs.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string ScratchFolder::windows_path(const std::u16string& name) const {
  std::filesystem::path full = name.empty() ? path_ : path_ / name;
  return full.make_preferred().u16string();
}

void ScratchFolder::write(const std::u16string& name, const std::string& bytes) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write the scratch file");
}

}  // namespace morvex::testing
