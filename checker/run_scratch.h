// The run's own scratch folder in the user's folder for temporary files
// (TMPDIR on Linux, TMP or TEMP on Windows), which holds the scratch work
// folder of every process of the run, and goes at the end of the run.
//
// On Linux it goes also when SIGINT (Ctrl-C) or SIGTERM (a CI runner's
// cancel) ends the run: while the run lasts the two are taken by a thread
// of their own, which ends the workers, waits for them, removes the folder
// and then lets the signal end the program as it would have. A worker ends
// when the program does, whatever ends it.
#ifndef MORVEX_CHECKER_RUN_SCRATCH_H
#define MORVEX_CHECKER_RUN_SCRATCH_H

#include <filesystem>
#include <memory>

namespace morvex::checker {

class RunScratch {
 public:
  // Throws std::runtime_error when no folder can be made.
  RunScratch();
  ~RunScratch();
  RunScratch(const RunScratch&) = delete;
  RunScratch& operator=(const RunScratch&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The workers the signal ends first.
  void worker_started(long pid);
  void worker_ended(long pid);
  // In a worker just forked: the signals as they were before the run, and
  // the worker ended with the program.
  void in_worker() const;

 private:
  class SignalWatch;
  std::filesystem::path folder_;
  std::unique_ptr<SignalWatch> watch_;
};

// A new folder of its own below `parent` (empty: the user's folder for
// temporary files); throws std::runtime_error when none can be made.
std::filesystem::path make_scratch_folder(const std::filesystem::path& parent);

// Removes a folder and all it holds, also what was made read-only in it.
void remove_scratch_folder(const std::filesystem::path& folder);

}  // namespace morvex::checker

#endif
