#include "native/letter_case_on_disk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/case_rule.h"
#include "common/text.h"

namespace morvex {
namespace {

bool entry_exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// Closes a folder listing however the lookup ends.
class FolderListing {
 public:
  explicit FolderListing(const std::string& folder) : folder_(opendir(folder.c_str())) {}
  ~FolderListing() {
    if (folder_ != nullptr) closedir(folder_);
  }
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  // The next entry's name, or null at the end (or when it cannot be listed).
  const char* next() {
    if (folder_ == nullptr) return nullptr;
    const dirent* entry = readdir(folder_);
    return entry != nullptr ? entry->d_name : nullptr;
  }

 private:
  DIR* folder_;
};

// What tells that a folder has not changed since it was listed.
struct FolderState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FolderState& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

std::optional<FolderState> state_of(const std::string& folder) {
  struct stat info {};
  if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return std::nullopt;
  return FolderState{info.st_dev, info.st_ino, info.st_mtim};
}

// One folder's names by their folded case, as last listed. Lookups of new
// names in a large folder (a clone writing thousands of copies) would list
// it again and again otherwise.
struct FolderNames {
  std::string folder;
  FolderState state;
  std::unordered_map<std::u16string, std::vector<std::string>> by_folded;
};

std::mutex cache_lock;
FolderNames& cached() {
  static FolderNames names;
  return names;
}

// The listing of the folder, listed again only when it has changed.
const FolderNames& names_in(const std::string& folder) {
  FolderNames& names = cached();
  const std::optional<FolderState> now = state_of(folder);
  if (now && names.folder == folder && names.state == *now) return names;
  names = FolderNames{};
  FolderListing listing(folder.empty() ? "." : folder);
  while (const char* name = listing.next()) {
    const std::string_view entry(name);
    if (entry == "." || entry == "..") continue;
    names.by_folded[folded_case(decode_utf8_keeping_bytes(entry))].emplace_back(entry);
  }
  // Kept only when nothing changed meanwhile.
  if (now && state_of(folder) == now) {
    names.folder = folder;
    names.state = *now;
  }
  return names;
}

// The names in the folder that match the part by the case rule.
std::vector<std::string> entries_matching(const std::string& folder, std::string_view part) {
  const std::lock_guard<std::mutex> locked(cache_lock);
  const FolderNames& names = names_in(folder);
  const auto found = names.by_folded.find(folded_case(decode_utf8_keeping_bytes(part)));
  if (found == names.by_folded.end()) return {};
  std::vector<std::string> matches;
  for (const std::string& name : found->second) {
    if (equal_ignoring_case(decode_utf8_keeping_bytes(name), decode_utf8_keeping_bytes(part))) {
      matches.push_back(name);
    }
  }
  return matches;
}

}  // namespace

std::optional<std::string> path_on_disk(std::string_view native_path) {
  // A name that stands as spelled is the one Windows takes too: most look-ups
  // are of such names, or of a new name in a folder that stands as spelled,
  // and need no walk from the root.
  const std::string whole(native_path);
  if (entry_exists(whole)) return whole;
  std::string resolved;
  std::size_t start = 0;
  // Set when the walk starts at the last part, which is known not to stand.
  bool last_part_missing = false;
  const std::size_t last_slash = native_path.rfind('/');
  if (last_slash != std::string_view::npos && last_slash > 0 &&
      entry_exists(whole.substr(0, last_slash))) {
    start = last_slash + 1;
    resolved = whole.substr(0, start);
    last_part_missing = true;
  }
  resolved.reserve(native_path.size());
  // Once a part matches nothing, nothing below it can exist either.
  bool beyond_the_disk = false;
  for (;;) {
    const std::size_t end = std::min(native_path.find('/', start), native_path.size());
    const std::string_view part = native_path.substr(start, end - start);
    if (beyond_the_disk || part.empty() || part == "." || part == ".." ||
        (!last_part_missing && entry_exists(resolved + std::string(part)))) {
      resolved += part;
    } else {
      const std::vector<std::string> matches = entries_matching(resolved, part);
      if (matches.size() > 1) return std::nullopt;
      if (matches.empty()) {
        beyond_the_disk = true;
        resolved += part;
      } else {
        resolved += matches.front();
      }
    }
    if (end == native_path.size()) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

void note_entry_made(std::string_view native_path) {
  const std::size_t slash = native_path.rfind('/');
  const std::string folder(native_path.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  const std::string_view name =
      slash == std::string_view::npos ? native_path : native_path.substr(slash + 1);
  const std::lock_guard<std::mutex> locked(cache_lock);
  FolderNames& names = cached();
  const std::optional<FolderState> now = state_of(folder);
  if (!now || names.folder != folder) return;
  std::vector<std::string>& same = names.by_folded[folded_case(decode_utf8_keeping_bytes(name))];
  if (std::find(same.begin(), same.end(), name) == same.end()) same.emplace_back(name);
  names.state = *now;
}

}  // namespace morvex
