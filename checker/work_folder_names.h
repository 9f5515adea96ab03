// The names of a designer's work folder as the checks of a run take them:
// listed once, and again only when the folder's time says it changed since,
// so that checks in a large folder that nobody writes to cost no pass over
// its names. The run lists its work folders before it forks its workers,
// which inherit the listings.
//
// Of the folder's contents only the part files earlier imports made are
// read (regular "*.prt" files that the stand-in reads and that carry the
// order code's attribute, kOrderAttribute): the designer's assembly holds
// them. A FIFO, a device or a file larger than any part an import makes is
// never opened.
#ifndef MORVEX_CHECKER_WORK_FOLDER_NAMES_H
#define MORVEX_CHECKER_WORK_FOLDER_NAMES_H

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvex::checker {

class WorkFolderNames {
 public:
  // Lists the folder; a folder that cannot be listed holds no names.
  explicit WorkFolderNames(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // Lists the folder again when its time says it may have changed since.
  void refresh();
  // Counts the listings that found other names or parts than the one
  // before.
  std::size_t generation() const { return generation_; }

  // The entry standing under the name, letter case ignored as the system
  // ignores it: the name's own spelling when an entry has it, or else the
  // spelling of one that matches.
  std::optional<std::u16string> entry_named(std::u16string_view name) const;
  // The names whose stem ends with the text, letter case ignored
  // (stem_ends_with_ignoring_case); every name for an empty text.
  std::vector<std::u16string> names_ending(std::u16string_view stem_ending) const;
  struct ImportedPart {
    std::filesystem::path name;
    std::string bytes;
  };
  const std::vector<ImportedPart>& imported_parts() const { return listing_.imported_parts; }

 private:
  struct Listing {
    std::vector<std::u16string> names;  // the entries' names as texts, in the order listed
    std::vector<ImportedPart> imported_parts;
  };
  static Listing list(const std::filesystem::path& folder);
  void take(Listing listing);

  std::filesystem::path folder_;
  Listing listing_;
  // Each name's index in the listing by the hash of its folded case, and of
  // the folded last characters of its stem, so that the clone's few names
  // are found without a pass over the others.
  std::unordered_multimap<std::size_t, std::size_t> by_folded_;
  std::unordered_multimap<std::size_t, std::size_t> by_stem_end_;
  std::filesystem::file_time_type time_{};  // the folder's, before it was listed
  bool time_trusted_ = false;
  std::size_t generation_ = 0;
};

// The work folders of a run's checks, each listed once when first asked
// for.
class WorkFolders {
 public:
  // Lists each folder the files would be checked in that is not listed
  // yet (given: the folder of the work assembly; empty: each file's own).
  void take_for(const std::vector<std::filesystem::path>& download_files,
                const std::filesystem::path& given);
  // The folder's names, listed now when they were not yet, and listed again
  // when its time says it changed.
  WorkFolderNames& of(const std::filesystem::path& folder);

 private:
  std::map<std::filesystem::path, std::unique_ptr<WorkFolderNames>> folders_;
};

// A native name as a text, as the platform gives names.
std::u16string name_text(const std::filesystem::path& name);

// The folder a check of the download file imports into: the one given, or
// else the file's own.
std::filesystem::path work_folder_for(const std::filesystem::path& download_file,
                                      const std::filesystem::path& given);

}  // namespace morvex::checker

#endif
