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
  // In a child process, the queue is still the parent's: reading it would
  // take the parent's news, and a watch changed would change the parent's.
  // Answers whether the process is the one that made the queue; a child
  // gets a queue of its own, watching nothing.
  bool queue_is_own();

  int queue_ = -1;
  int watched_ = -1;
  int owner_ = -1;  // the process that made the queue
};

}  // namespace morvex

#endif
