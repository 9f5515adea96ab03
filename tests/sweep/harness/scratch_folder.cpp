/*
 * Sets up a scenario's files on disk and clears them away again. The constructor makes the root
 * first, then the files, then the links, creating parent folders as needed; the destructor removes
 * the whole tree.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace morvex::hardening {

ScratchFolder::ScratchFolder(const std::vector<ScratchFile>& files,
                             const std::vector<ScratchLink>& links) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "morvex-hardening-XXXXXX").string();
  // mkdtemp replaces the X's within pattern itself, so from here on pattern holds the real
  // folder's name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  root_ = std::filesystem::canonical(pattern);
  for (const ScratchFile& file : files) {
    const std::filesystem::path target = root_ / file.path;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + target.string());
  }
  for (const ScratchLink& link : links) {
    const std::filesystem::path at = root_ / link.path;
    std::filesystem::create_directories(at.parent_path());
    // The target is stored as given and not looked up, so a link may dangle.
    std::filesystem::create_symlink(link.target, at);
  }
}

ScratchFolder::~ScratchFolder() {
  // Errors go into this variable because a destructor must not throw. Each folder gets its rights
  // back before the increment descends into it.
  std::error_code error;
  // A folder made unreadable by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }
  std::filesystem::remove_all(root_, error);
}

}  // namespace morvex::hardening
