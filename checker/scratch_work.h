// The scratch folder the checker runs each import in, removed with it: a
// work folder holding the names of the real work folder (empty files,
// empty folders and links to the same targets, so that taken names count,
// and with the real folder's permissions) and a work assembly; the
// stand-ins for templates the stand-in cannot read. The part files earlier
// imports made (those carrying "Zu_Order" that the stand-in reads) are
// copied whole, and the work assembly holds them as its components, as the
// designer's assembly holds the parts imported into it; otherwise it is
// empty.
#ifndef MORVEX_CHECKER_SCRATCH_WORK_H
#define MORVEX_CHECKER_SCRATCH_WORK_H

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include "folder_changes.h"

namespace morvex::checker {

class ScratchWork {
 public:
  // Made in a folder of its own below `parent` (empty: the user's folder
  // for temporary files).
  explicit ScratchWork(const std::filesystem::path& parent = {});
  ~ScratchWork();
  ScratchWork(const ScratchWork&) = delete;
  ScratchWork& operator=(const ScratchWork&) = delete;

  // Makes the work folder stand for the real folder, as it stands before
  // an import: what an earlier import left is removed, and the names are
  // taken anew when the real folder's names changed since. Answers the work
  // assembly's file.
  std::filesystem::path prepare(const std::filesystem::path& real_folder);

  using Names = std::unordered_set<std::filesystem::path::string_type>;

  const std::filesystem::path& work() const { return work_; }
  // A folder outside the work folder for files the checker makes.
  std::filesystem::path own_files() const { return root_ / "own"; }

 private:
  void mirror(const std::filesystem::path& real_folder);
  bool names_unchanged();
  bool left_as_mirrored();

  std::filesystem::path root_;
  std::filesystem::path work_;
  std::filesystem::path mirrored_;                 // the real folder the work folder stands for
  Names mirrored_names_;                           // its entries then
  std::filesystem::file_time_type mirrored_time_;  // its time before they were read
  bool mirrored_time_trusted_ = false;
  std::filesystem::path work_part_;
  Names names_;                             // of the entries mirrored, with the work part
  std::unique_ptr<FolderChanges> changes_;  // in the work folder since it was mirrored
};

}  // namespace morvex::checker

#endif
