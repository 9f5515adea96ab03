#include "native/letter_case_on_disk.h"

#include <dirent.h>
#include <sys/stat.h>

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

// The names in the folder that match the part by the case rule.
std::vector<std::string> entries_matching(const std::string& folder, std::string_view part) {
  const std::u16string wanted = decode_utf8_keeping_bytes(part);
  std::vector<std::string> matches;
  FolderListing listing(folder.empty() ? "." : folder);
  while (const char* name = listing.next()) {
    const std::string_view entry(name);
    if (entry == "." || entry == "..") continue;
    if (equal_ignoring_case(decode_utf8_keeping_bytes(entry), wanted)) matches.emplace_back(entry);
  }
  return matches;
}

}  // namespace

std::optional<std::string> path_on_disk(std::string_view native_path) {
  std::string resolved;
  resolved.reserve(native_path.size());
  // Once a part matches nothing, nothing below it can exist either.
  bool beyond_the_disk = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(native_path.find('/', start), native_path.size());
    const std::string_view part = native_path.substr(start, end - start);
    if (beyond_the_disk || part.empty() || part == "." || part == ".." ||
        entry_exists(resolved + std::string(part))) {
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

}  // namespace morvex
