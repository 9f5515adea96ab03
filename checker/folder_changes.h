// The names made in a folder and removed from it since it was last asked,
// as the system tells them (the native layer's FolderChanges, inotify on
// Linux), so that what an import left in the scratch work folder is found
// without listing the folder, which holds as many names as the real work
// folder. Where the system cannot tell (on Windows, or when its queue
// overflowed), the folder has to be listed.
#ifndef MORVEX_CHECKER_FOLDER_CHANGES_H
#define MORVEX_CHECKER_FOLDER_CHANGES_H

#include <filesystem>
#include <memory>
#include <vector>

namespace morvex {
class FolderChanges;
}

namespace morvex::checker {

class FolderChanges {
 public:
  // Starts watching the folder's own entries (not those of its folders).
  explicit FolderChanges(const std::filesystem::path& folder);
  ~FolderChanges();
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  struct Seen {
    bool known = false;                       // false: the changes are not known; list the folder
    std::vector<std::filesystem::path> made;  // names, in the order made
    std::vector<std::filesystem::path> removed;  // names removed or moved away
  };
  // What changed since the watch began or since the last call.
  Seen take();

 private:
  std::unique_ptr<morvex::FolderChanges> changes_;  // none where nothing can be watched
};

}  // namespace morvex::checker

#endif
