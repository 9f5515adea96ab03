// The changes of one folder's entries since it was watched, as the system
// reports them (inotify), whoever made them: what lets a kept listing of a
// large folder stay right without listing the folder again.
#ifndef MORVEX_NATIVE_FOLDER_CHANGES_H
#define MORVEX_NATIVE_FOLDER_CHANGES_H

#include <optional>
#include <string>
#include <vector>

namespace morvex {

struct FolderChange {
  std::string name;
  bool made = false;  // made or moved in; otherwise removed or moved away
};

class FolderChanges {
 public:
  FolderChanges();
  ~FolderChanges();
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  // Watches the folder from now on, instead of the one watched before.
  // False when the system cannot watch it (then nothing is watched).
  bool watch(const std::string& folder);
  void stop();
  // The changes since the watch began or since the last call, in the order
  // they happened; nothing when they cannot all be told (the system's
  // queue ran over, the folder itself went or moved, nothing is watched).
  std::optional<std::vector<FolderChange>> take();

 private:
  // Reads what the system has queued; false when the queue cannot be read.
  bool read_queued(std::vector<FolderChange>* changes, bool* whole);

  int queue_ = -1;
  int watched_ = -1;
};

}  // namespace morvex

#endif
