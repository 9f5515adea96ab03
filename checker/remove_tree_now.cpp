#include "remove_tree_now.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morvex::checker {
namespace {

// Deeper than any folder the checker makes in its scratch folder.
constexpr int kDeepest = 64;

bool is_dot_or_dot_dot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Removes the entry `name` of the folder open as `parent`; true when it is
// gone.
bool remove_entry(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return true;
  if (depth >= kDeepest) return false;
  const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  fchmod(folder, S_IRWXU);
  // Entries removed while the folder is read change what is read next, so
  // it is read again from the start until a reading removes nothing more.
  bool removed_some = true;
  while (removed_some) {
    removed_some = false;
    if (lseek(folder, 0, SEEK_SET) != 0) break;
    alignas(dirent64) char entries[4096];
    for (ssize_t size = 0; (size = getdents64(folder, entries, sizeof entries)) > 0;) {
      for (ssize_t at = 0; at < size;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        if (is_dot_or_dot_dot(entry->d_name)) continue;
        if (remove_entry(folder, entry->d_name, depth + 1)) removed_some = true;
      }
    }
  }
  close(folder);
  return unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

}  // namespace

void remove_tree_now(const char* folder) { remove_entry(AT_FDCWD, folder, 0); }

}  // namespace morvex::checker
