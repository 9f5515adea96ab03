// The file that the clone wrote, owned by one import.
#ifndef MORVEX_PARTGEN_CLONE_FILE_H
#define MORVEX_PARTGEN_CLONE_FILE_H

#include <string>

#include "platform/platform.h"

namespace morvex {

// Whether the new part has been saved when the clone's file is removed.
enum class NewPart { kNotSaved, kSaved };

// Removes the clone's file when something exists under clone_path (tested
// on its narrow form). Once the new part is saved, nothing is removed that
// could be it: not when the two paths are equal but for letter case (as
// the system ignores it), nor when both name one and the same file however
// they are spelled. Before the save a file under the new part's name can
// only be the clone's own copy (the name was free when it was chosen), so
// it goes like any other. Nothing is reported.
void remove_clone_file(Platform& platform, const std::u16string& clone_path,
                       const std::u16string& new_part_path, NewPart new_part);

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

  // Records that the new part has been saved, so that whatever way out
  // follows keeps it.
  void mark_saved() noexcept { new_part_ = NewPart::kSaved; }

  // Removes the file now, by the same rule, as the new part stands;
  // dropping it afterwards does nothing more. A removal cut short is tried
  // again when the holder is dropped, still knowing that the part was
  // saved. Dropped without remove(), the new part counts as not saved.
  void remove(NewPart new_part);

 private:
  void remove_as_it_stands();

  Platform* platform_ = nullptr;
  std::u16string path_;
  std::u16string new_part_path_;
  NewPart new_part_ = NewPart::kNotSaved;
};

}  // namespace morvex

#endif
