#include "work_folder_names.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "common/case_rule.h"
#include "common/text.h"
#include "partgen/catalogue_attributes.h"
#include "standin_control.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

// Names are found by this many last characters of their stem when the text
// asked for is as long and ASCII: the clone's suffix, "_" and the moment.
constexpr std::size_t kStemEnd = 8;

bool is_ascii(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit >= 0x80) return false;
  }
  return true;
}

// The text in one letter case, for the keys below: two texts get the same
// folding exactly when they are equal_ignoring_case. ASCII, which most
// names are, is lowered here without the case rule's library: lowering the
// ASCII letters of any folding keeps that true.
std::u16string key_folding(std::u16string_view text) {
  const auto lower = [](char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
  };
  std::u16string folded = is_ascii(text) ? std::u16string(text) : folded_case(text);
  for (char16_t& unit : folded) unit = lower(unit);
  return folded;
}

std::size_t hash_of(std::u16string_view folded) { return std::hash<std::u16string_view>{}(folded); }

// The keys of a name: its folding's, and its stem end's (nothing for a
// stem shorter than that); the folding keeps the name's length and dots.
struct NameKeys {
  std::size_t name;
  std::optional<std::size_t> stem_end;
};

NameKeys keys_of(std::u16string_view name) {
  const std::u16string folded = key_folding(name);
  const std::u16string_view stem = stem_of(folded);
  NameKeys keys{hash_of(folded), std::nullopt};
  if (stem.size() >= kStemEnd) keys.stem_end = hash_of(stem.substr(stem.size() - kStemEnd));
  return keys;
}

// Whether a native name ends in ".prt", in any letter case.
bool names_part_file(const fs::path::string_type& name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  const auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return lower(name[name.size() - 3]) == 'p' && lower(name[name.size() - 2]) == 'r' &&
         lower(name[name.size() - 1]) == 't';
}

// A folder's time, and whether it can be trusted to change with the
// folder's next change: a time that is not yet well past may be shared by
// a change made just after it (times are kept coarse).
std::pair<fs::file_time_type, bool> folder_time(const fs::path& folder) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(folder, error);
  const bool trusted = !error && time < fs::file_time_type::clock::now() - std::chrono::seconds(2);
  return {time, trusted};
}

// Larger than any part an import makes: its download file is at most
// 64 MiB, and the part's text holds it at most six times over (each
// character escaped).
constexpr std::uintmax_t kLargestImportedPart = std::uintmax_t{512} << 20;

// The bytes of a part file an import made (it carries the order code's
// attribute), which the stand-in reads; nothing for any other entry. Only a regular file is
// opened: a FIFO would hold the check until somebody writes to it, a
// device never end.
std::optional<std::string> imported_part_text(const fs::directory_entry& entry) {
  const fs::path& path = entry.path();
  std::error_code error;
  if (!entry.is_regular_file(error) || entry.file_size(error) > kLargestImportedPart || error) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return std::nullopt;
  if (!standin::part_text_has_text_attribute(bytes, kOrderAttribute)) return std::nullopt;
  return bytes;
}

}  // namespace

std::u16string name_text(const fs::path& name) {
#ifdef _WIN32
  return name.u16string();
#else
  return decode_utf8(name.native());
#endif
}

WorkFolderNames::WorkFolderNames(fs::path folder) : folder_(std::move(folder)) {
  const auto [time, trusted] = folder_time(folder_);
  take(list(folder_));
  time_ = time;
  time_trusted_ = trusted;
}

WorkFolderNames::Listing WorkFolderNames::list(const fs::path& folder) {
  Listing listing;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    listing.names.push_back(name_text(name));
    if (!names_part_file(name.native())) continue;
    // A link is never taken for a part: it is not the import's file.
    std::error_code kind;
    if (it->is_symlink(kind)) continue;
    if (std::optional<std::string> part = imported_part_text(*it)) {
      listing.imported_parts.push_back({name, std::move(*part)});
    }
  }
  return listing;
}

void WorkFolderNames::take(Listing listing) {
  listing_ = std::move(listing);
  by_folded_.clear();
  by_stem_end_.clear();
  by_folded_.reserve(listing_.names.size());
  by_stem_end_.reserve(listing_.names.size());
  for (std::size_t k = 0; k < listing_.names.size(); ++k) {
    const std::u16string& name = listing_.names[k];
    const NameKeys keys = keys_of(name);
    by_folded_.emplace(keys.name, k);
    if (keys.stem_end) by_stem_end_.emplace(*keys.stem_end, k);
  }
  ++generation_;
}

void WorkFolderNames::refresh() {
  std::error_code error;
  if (time_trusted_ && fs::last_write_time(folder_, error) == time_ && !error) return;
  const auto [time, trusted] = folder_time(folder_);
  Listing listing = list(folder_);
  // The same names and parts need no new index, nor a new scratch folder.
  const auto same_part = [](const ImportedPart& a, const ImportedPart& b) {
    return a.name == b.name && a.bytes == b.bytes;
  };
  if (listing.names != listing_.names ||
      !std::equal(listing.imported_parts.begin(), listing.imported_parts.end(),
                  listing_.imported_parts.begin(), listing_.imported_parts.end(), same_part)) {
    take(std::move(listing));
  }
  time_ = time;
  time_trusted_ = trusted;
}

std::optional<std::u16string> WorkFolderNames::entry_named(std::u16string_view name) const {
  const auto [first, last] = by_folded_.equal_range(hash_of(key_folding(name)));
  std::optional<std::u16string> found;
  for (auto it = first; it != last; ++it) {
    const std::u16string& listed = listing_.names[it->second];
    if (!equal_ignoring_case(listed, name)) continue;
    if (!found || listed == name) found = listed;
    if (listed == name) break;
  }
  return found;
}

std::vector<std::u16string> WorkFolderNames::names_ending(std::u16string_view stem_ending) const {
  std::vector<std::u16string> names;
  if (stem_ending.size() >= kStemEnd && is_ascii(stem_ending)) {
    const auto [first, last] = by_stem_end_.equal_range(
        hash_of(key_folding(stem_ending.substr(stem_ending.size() - kStemEnd))));
    for (auto it = first; it != last; ++it) {
      const std::u16string& name = listing_.names[it->second];
      if (stem_ends_with_ignoring_case(name, stem_ending)) names.push_back(name);
    }
    return names;
  }
  for (const std::u16string& name : listing_.names) {
    if (stem_ends_with_ignoring_case(name, stem_ending)) names.push_back(name);
  }
  return names;
}

void WorkFolders::take_for(const std::vector<fs::path>& download_files, const fs::path& given) {
  for (const fs::path& file : download_files) {
    std::unique_ptr<WorkFolderNames>& names = folders_[work_folder_for(file, given)];
    if (!names) names = std::make_unique<WorkFolderNames>(work_folder_for(file, given));
  }
}

WorkFolderNames& WorkFolders::of(const fs::path& folder) {
  std::unique_ptr<WorkFolderNames>& names = folders_[folder];
  if (!names) {
    names = std::make_unique<WorkFolderNames>(folder);
  } else {
    names->refresh();
  }
  return *names;
}

fs::path work_folder_for(const fs::path& download_file, const fs::path& given) {
  if (!given.empty()) return given;
  std::error_code error;
  return fs::absolute(download_file, error).parent_path();
}

}  // namespace morvex::checker
