#include "folder_changes.h"

#ifdef _WIN32

namespace morvex::checker {

FolderChanges::FolderChanges(const std::filesystem::path&) {}
FolderChanges::~FolderChanges() = default;
FolderChanges::Seen FolderChanges::take() { return {}; }

}  // namespace morvex::checker

#else

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace morvex::checker {

FolderChanges::FolderChanges(const std::filesystem::path& folder)
    : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (watch_ < 0) return;
  if (inotify_add_watch(watch_, folder.c_str(),
                        IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR) < 0) {
    close(watch_);
    watch_ = -1;
  }
}

FolderChanges::~FolderChanges() {
  if (watch_ >= 0) close(watch_);
}

FolderChanges::Seen FolderChanges::take() {
  Seen seen;
  if (watch_ < 0) return seen;
  seen.known = true;
  alignas(inotify_event) std::array<char, std::size_t{64} << 10> events{};
  for (;;) {
    const ssize_t size = read(watch_, events.data(), events.size());
    if (size <= 0) break;  // EAGAIN: nothing more
    for (ssize_t at = 0; at < size;) {
      inotify_event event{};
      std::memcpy(&event, events.data() + at, sizeof event);
      const char* name = events.data() + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      // The folder itself went, or the queue overflowed: what changed
      // since is not known.
      if ((event.mask & (IN_Q_OVERFLOW | IN_IGNORED)) != 0 || event.len == 0) {
        seen.known = false;
        continue;
      }
      if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) seen.made.emplace_back(name);
      if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) seen.removed.emplace_back(name);
    }
  }
  return seen;
}

}  // namespace morvex::checker

#endif
