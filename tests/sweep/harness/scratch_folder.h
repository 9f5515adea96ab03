// A fresh folder under the system's temporary folder, filled with a
// scenario's files and links, removed with everything in it when done.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_SCRATCH_FOLDER_H
#define MORVEX_TESTS_SWEEP_HARNESS_SCRATCH_FOLDER_H

#include <filesystem>
#include <vector>

#include "scenario.h"

namespace morvex::hardening {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::vector<ScratchFile>& files,
                         const std::vector<ScratchLink>& links = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

 private:
  std::filesystem::path root_;
};

}  // namespace morvex::hardening

#endif
