// The scratch folder the checker runs each import in, removed with it: a
// work folder that holds only what the checks write themselves, the work
// assembly and copies of the part files earlier imports made in the real
// work folder (the assembly holds them as its components, as the
// designer's assembly holds the parts imported into it), and a folder for
// the stand-ins of templates the stand-in cannot read. The real folder's
// other names are not made here: the checking platform and the stand-in
// take them from its listing (WorkFolderNames).
#ifndef MORVEX_CHECKER_SCRATCH_WORK_H
#define MORVEX_CHECKER_SCRATCH_WORK_H

#include <cstddef>
#include <filesystem>
#include <set>

#include "work_folder_names.h"

namespace morvex::checker {

class ScratchWork {
 public:
  // Made in a folder of its own below `parent` (empty: the user's folder
  // for temporary files).
  explicit ScratchWork(const std::filesystem::path& parent = {});
  ~ScratchWork();
  ScratchWork(const ScratchWork&) = delete;
  ScratchWork& operator=(const ScratchWork&) = delete;

  // Makes the work folder stand for the real folder as listed, as it stands
  // before an import: what an earlier import left is removed. Answers the
  // work assembly's file.
  std::filesystem::path prepare(const WorkFolderNames& real);

  const std::filesystem::path& work() const { return work_; }
  // A folder outside the work folder for files the checker makes.
  std::filesystem::path own_files() const { return root_ / "own"; }

 private:
  void rebuild(const WorkFolderNames& real);
  bool left_as_made();

  std::filesystem::path root_;
  std::filesystem::path work_;
  const WorkFolderNames* made_for_ = nullptr;  // the listing the work folder stands for
  std::size_t made_generation_ = 0;
  std::filesystem::path work_part_;
  std::set<std::filesystem::path> own_;  // the names the checker wrote in the work folder
};

}  // namespace morvex::checker

#endif
