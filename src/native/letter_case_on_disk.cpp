#include "native/letter_case_on_disk.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/case_rule.h"
#include "common/text.h"
#include "native/folder_changes.h"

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
  bool opened() const { return folder_ != nullptr; }
  // The next entry's name, or null at the end (or when it cannot be listed).
  const char* next() {
    if (folder_ == nullptr) return nullptr;
    errno = 0;
    const dirent* entry = readdir(folder_);
    if (entry == nullptr) failed_ = errno != 0;
    return entry != nullptr ? entry->d_name : nullptr;
  }
  // Whether the listing ran to its end without an error of the system.
  bool ended_well() const { return !failed_; }

 private:
  DIR* folder_;
  bool failed_ = false;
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

// One folder's names as last listed: the ASCII ones by their small
// letters (their folding under the case rule), the few others as they are.
// While the system reports the folder's changes
// they are taken into the names, and the folder is never listed again;
// otherwise it is listed again whenever it has changed. Lookups of new
// names in a large folder (a clone writing thousands of copies, the
// imports of a session into a project folder) would list it again and
// again otherwise.
struct FolderNames {
  std::string folder;
  FolderState state;
  std::unordered_map<std::string, std::vector<std::string>> ascii_by_small;
  // The same names by the small letters of their stem's last
  // kIndexedStemEnd characters (the whole stem when it is shorter): the
  // names a clone's suffix ends are found without a pass over the folder.
  std::unordered_map<std::string, std::vector<std::string>> ascii_by_stem_end;
  std::vector<std::string> beyond_ascii;
  bool listed_whole = false;
  bool watched = false;
};

std::mutex cache_lock;
FolderNames& cached() {
  static FolderNames names;
  return names;
}
FolderChanges& changes_of_cached() {
  static FolderChanges changes;
  return changes;
}

// The folder as the cache keys it: no final slash (but the root's), "." for
// the current one.
std::string folder_key(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return folder.empty() ? std::string(".") : std::string(folder);
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

std::string ascii_small(std::string_view name) {
  std::string small(name);
  for (char& byte : small) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte + 0x20);
  }
  return small;
}

std::string_view stem_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string stem_end_key(std::string_view small_stem) {
  return std::string(
      small_stem.substr(small_stem.size() - std::min(small_stem.size(), kIndexedStemEnd)));
}

// The list the name belongs in.
std::vector<std::string>& list_of(FolderNames& listed, std::string_view name) {
  return is_ascii(name) ? listed.ascii_by_small[ascii_small(name)] : listed.beyond_ascii;
}

void add_name(FolderNames& listed, std::string_view name) {
  std::vector<std::string>& same = list_of(listed, name);
  if (std::find(same.begin(), same.end(), name) != same.end()) return;
  same.emplace_back(name);
  if (is_ascii(name)) {
    listed.ascii_by_stem_end[stem_end_key(ascii_small(stem_of(name)))].emplace_back(name);
  }
}

void remove_from(std::vector<std::string>& names, std::string_view name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

// Takes the name out of the list kept under the key; a key whose list is
// left empty goes with it. Otherwise every name that ever stood in a
// watched folder would keep its keys: a work folder where each import
// makes and removes a copy under a time-stamped name would hold more the
// longer the session runs.
void remove_under(std::unordered_map<std::string, std::vector<std::string>>& lists,
                  const std::string& key, std::string_view name) {
  const auto found = lists.find(key);
  if (found == lists.end()) return;
  remove_from(found->second, name);
  if (found->second.empty()) lists.erase(found);
}

void take_in(FolderNames& listed, const FolderChange& change) {
  if (change.made) {
    add_name(listed, change.name);
    return;
  }
  if (!is_ascii(change.name)) {
    remove_from(listed.beyond_ascii, change.name);
    return;
  }
  remove_under(listed.ascii_by_small, ascii_small(change.name), change.name);
  remove_under(listed.ascii_by_stem_end, stem_end_key(ascii_small(stem_of(change.name))),
               change.name);
}

// Whether the kept names are those of the folder now, the changes the
// system reported since taken in.
bool still_right(FolderNames& names, FolderChanges& changes, const std::string& folder) {
  if (names.folder != folder) return false;
  const std::optional<FolderState> now = state_of(folder);
  if (!now) return false;
  if (!names.watched) return names.state == *now;
  // The same folder, and every change of it known.
  if (now->device != names.state.device || now->inode != names.state.inode) return false;
  const std::optional<std::vector<FolderChange>> seen = changes.take();
  if (!seen) return false;
  for (const FolderChange& change : *seen) take_in(names, change);
  return true;
}

// The listing of the folder, listed again only when it has changed.
const FolderNames& names_in(const std::string& folder) {
  FolderNames& names = cached();
  FolderChanges& changes = changes_of_cached();
  if (still_right(names, changes, folder)) return names;
  names = FolderNames{};
  // Watched before the listing, so that what changes while it is listed is
  // reported too.
  const bool watched = changes.watch(folder);
  const std::optional<FolderState> now = state_of(folder);
  FolderListing listing(folder);
  names.listed_whole = listing.opened();
  while (const char* name = listing.next()) {
    const std::string_view entry(name);
    if (entry == "." || entry == "..") continue;
    add_name(names, entry);
  }
  names.listed_whole = names.listed_whole && listing.ended_well();
  if (!names.listed_whole || !now) {
    changes.stop();
    return names;
  }
  names.folder = folder;
  names.state = *now;
  names.watched = watched;
  // Kept when what changed meanwhile is known, or when nothing did.
  if (!still_right(names, changes, folder)) {
    names.folder.clear();
    changes.stop();
  }
  return names;
}

// Calls visit with each name of the listing.
template <typename Visit>
void for_each_name(const FolderNames& listed, Visit visit) {
  for (const auto& same : listed.ascii_by_small) {
    for (const std::string& name : same.second) visit(name);
  }
  for (const std::string& name : listed.beyond_ascii) visit(name);
}

// The names in the folder that match the part by the case rule. An ASCII
// name folds to its small letters, so only the ASCII names under the part's
// folding can match it, and none when the folding is beyond ASCII; every
// other name (a Kelvin sign matches "k") goes through the whole rule.
std::vector<std::string> entries_matching(const std::string& folder, std::string_view part) {
  const std::lock_guard<std::mutex> locked(cache_lock);
  const FolderNames& names = names_in(folder_key(folder));
  const std::u16string wide_part = decode_utf8_keeping_bytes(part);
  std::vector<std::string> found;
  const std::u16string folded = folded_case(wide_part);
  if (std::all_of(folded.begin(), folded.end(), [](char16_t unit) { return unit < 0x80; })) {
    const auto same = names.ascii_by_small.find(std::string(folded.begin(), folded.end()));
    if (same != names.ascii_by_small.end()) found = same->second;
  }
  for (const std::string& name : names.beyond_ascii) {
    if (equal_ignoring_case(decode_utf8_keeping_bytes(name), wide_part)) found.push_back(name);
  }
  return found;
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
  const std::string folder =
      folder_key(native_path.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  const std::string_view name =
      slash == std::string_view::npos ? native_path : native_path.substr(slash + 1);
  const std::lock_guard<std::mutex> locked(cache_lock);
  FolderNames& names = cached();
  const std::optional<FolderState> now = state_of(folder);
  if (!now || names.folder != folder) return;
  add_name(names, name);
  if (!names.watched) names.state = *now;
}

std::optional<std::vector<std::string>> folder_names(std::string_view native_folder,
                                                     std::string_view stem_ending) {
  const std::lock_guard<std::mutex> locked(cache_lock);
  const FolderNames& names = names_in(folder_key(native_folder));
  if (!names.listed_whole) return std::nullopt;
  std::vector<std::string> found;
  if (stem_ending.empty()) {
    found.reserve(names.ascii_by_small.size() + names.beyond_ascii.size());
    for_each_name(names, [&](std::string_view entry) { found.emplace_back(entry); });
    return found;
  }
  const std::u16string wide_ending = decode_utf8_keeping_bytes(stem_ending);
  const std::u16string folded = folded_case(wide_ending);
  // An ASCII name folds to its small letters, so only an ending that folds
  // to ASCII can end one, compared by its small letters.
  if (std::all_of(folded.begin(), folded.end(), [](char16_t unit) { return unit < 0x80; })) {
    const std::string small(folded.begin(), folded.end());
    const auto ends_stem = [&](std::string_view name) {
      const std::string small_stem = ascii_small(stem_of(name));
      return small_stem.size() >= small.size() &&
             small_stem.compare(small_stem.size() - small.size(), small.size(), small) == 0;
    };
    if (small.size() >= kIndexedStemEnd) {
      const auto same = names.ascii_by_stem_end.find(stem_end_key(small));
      if (same != names.ascii_by_stem_end.end()) {
        std::copy_if(same->second.begin(), same->second.end(), std::back_inserter(found),
                     ends_stem);
      }
    } else {
      for (const auto& same : names.ascii_by_small) {
        std::copy_if(same.second.begin(), same.second.end(), std::back_inserter(found), ends_stem);
      }
    }
  }
  for (const std::string& name : names.beyond_ascii) {
    if (stem_ends_with_ignoring_case(decode_utf8_keeping_bytes(name), wide_ending)) {
      found.push_back(name);
    }
  }
  return found;
}

}  // namespace morvex
