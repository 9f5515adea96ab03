// The file that the clone wrote, owned by one import.
#ifndef MORVEX_PARTGEN_CLONE_FILE_H
#define MORVEX_PARTGEN_CLONE_FILE_H

#include <string>

#include "platform/platform.h"

namespace morvex {

// Removes the clone's file, unless that could remove the new part: nothing
// is removed when the two paths are equal but for letter case (as the
// system ignores it), when nothing exists under clone_path (tested on its
// narrow form), or when both name one and the same file however they are
// spelled. Nothing is reported.
void remove_clone_file(Platform& platform, const std::u16string& clone_path,
                       const std::u16string& new_part_path);

// Holds the clone's path and removes its file by remove_clone_file when
// dropped, on every way out of the import; move-only.
class CloneFile {
 public:
  CloneFile() = default;  // the clone failed: there is no file
  CloneFile(Platform& platform, std::u16string path, std::u16string new_part_path) noexcept;
  ~CloneFile();
  CloneFile(CloneFile&& other) noexcept;
  CloneFile& operator=(CloneFile&& other) noexcept;
  CloneFile(const CloneFile&) = delete;
  CloneFile& operator=(const CloneFile&) = delete;

  // Empty text when the clone failed.
  const std::u16string& path() const { return path_; }

  // Removes the file now, by the same rule; dropping it afterwards does
  // nothing more.
  void remove();

 private:
  Platform* platform_ = nullptr;
  std::u16string path_;
  std::u16string new_part_path_;
};

}  // namespace morvex

#endif
