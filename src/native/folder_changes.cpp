/*
 * Keeps one inotify queue with at most one watched folder and turns its raw events into names that
 * came or went. Watching, stopping and taking all check first that this process made the queue, so
 * a forked child starts over with an empty one. A gap in the reports ends the watch, and the
 * caller has to watch and list the folder again.
 */
#include "native/folder_changes.h"

#include <errno.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace morvex {
namespace {

constexpr std::uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

FolderChanges::FolderChanges()
    : queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), owner_(static_cast<int>(getpid())) {}

FolderChanges::~FolderChanges() {
  if (queue_ >= 0) close(queue_);
}

bool FolderChanges::queue_is_own() {
  if (owner_ == static_cast<int>(getpid())) return true;
  // Closing the child's descriptor leaves the parent's queue as it is.
  if (queue_ >= 0) close(queue_);
  queue_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  watched_ = -1;
  owner_ = static_cast<int>(getpid());
  return false;
}

void FolderChanges::stop() {
  if (!queue_is_own()) return;
  if (queue_ < 0 || watched_ < 0) return;
  inotify_rm_watch(queue_, watched_);
  // Cleared before the drain, so that read_queued skips every event left from the old watch, the
  // IN_IGNORED of its removal included.
  watched_ = -1;
  // What was queued for the old watch is of no use any more.
  std::vector<FolderChange> ignored;
  bool whole = true;
  read_queued(&ignored, &whole);
}

bool FolderChanges::watch(const std::string& folder) {
  stop();
  if (queue_ < 0) return false;
  watched_ = inotify_add_watch(queue_, folder.c_str(), kEntryChanges | kFolderGone | IN_ONLYDIR);
  return watched_ >= 0;
}

std::optional<std::vector<FolderChange>> FolderChanges::take() {
  // A child knows nothing of what changed since its parent's last look.
  if (!queue_is_own()) return std::nullopt;
  if (queue_ < 0 || watched_ < 0) return std::nullopt;
  std::vector<FolderChange> changes;
  bool whole = true;
  if (!read_queued(&changes, &whole) || !whole) {
    stop();
    return std::nullopt;
  }
  return changes;
}

bool FolderChanges::read_queued(std::vector<FolderChange>* changes, bool* whole) {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = read(queue_, buffer, sizeof buffer);
    // The queue does not block: EAGAIN means it is empty, the normal end of the loop.
    if (length < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (length == 0) return false;
    for (ssize_t at = 0; at < length;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof(inotify_event);
      // event.len counts the zero padding after the name: "a.prt" with len 16 moves on by 16 + 16
      // bytes, while strnlen below keeps 5.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      // Tested before the watch is compared, because an overflow event carries wd -1 and would be
      // skipped there.
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        *whole = false;
        continue;
      }
      if (event.wd != watched_) continue;
      if ((event.mask & kFolderGone) != 0) *whole = false;
      if ((event.mask & kEntryChanges) == 0 || event.len == 0) continue;
      changes->push_back({std::string(name, strnlen(name, event.len)),
                          (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0});
    }
  }
}

}  // namespace morvex
