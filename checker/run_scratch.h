// The run's own scratch folder in the user's folder for temporary files
// (TMPDIR on Linux, TMP or TEMP on Windows), which holds the scratch work
// folder of every process of the run, and goes at the end of the run.
//
// On Linux it goes also when SIGINT (Ctrl-C) or SIGTERM (a CI runner's
// cancel) ends the run. The signal's handler does it all itself, with
// calls a handler may make, whatever the program was doing: it kills the
// workers, waits for them, removes the folder and lets the signal end the
// program as it would have. The process stays one thread, so that the
// workers are forked from a process with no other thread in it. A worker
// ends when the program does, whatever ends it.
#ifndef MORVEX_CHECKER_RUN_SCRATCH_H
#define MORVEX_CHECKER_RUN_SCRATCH_H

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace morvex::checker {

class RunScratch {
 public:
  // For a run of at most `most_workers` worker processes. Throws
  // std::runtime_error when no folder can be made.
  explicit RunScratch(std::size_t most_workers);
  ~RunScratch();
  RunScratch(const RunScratch&) = delete;
  RunScratch& operator=(const RunScratch&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The workers a signal ends first.
  void worker_started(long pid);
  void worker_ended(long pid);
  // In a worker just forked: the signals as they were before the run, and
  // the worker ended with the program.
  void in_worker() const;

  struct Handling;  // what the signal's handler reads, and how the
                    // signals were taken before the run

 private:
  std::filesystem::path folder_;
  std::string folder_text_;  // as the handler reads it
  std::unique_ptr<std::atomic<long>[]> workers_;
  std::size_t most_workers_;
  long program_;
  std::unique_ptr<Handling> handling_;
};

// A new folder of its own below `parent` (empty: the user's folder for
// temporary files); throws std::runtime_error when none can be made.
std::filesystem::path make_scratch_folder(const std::filesystem::path& parent);

// Removes a folder and all it holds, also what was made read-only in it.
void remove_scratch_folder(const std::filesystem::path& folder);

}  // namespace morvex::checker

#endif
