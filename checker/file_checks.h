// The files checked one after another in this process, or, where processes
// can be forked (not on Windows), by worker processes, one a core, each
// taking the next chunk of files when it is free: each import runs on the
// stand-in, whose state is the process's own.
// Either way the results are handed on in the order of the files.
#ifndef MORVEX_CHECKER_FILE_CHECKS_H
#define MORVEX_CHECKER_FILE_CHECKS_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_check.h"
#include "paths.h"
#include "report.h"

namespace morvex::checker {

// Fewer files than this a worker are checked in this process.
inline constexpr std::size_t kFilesPerWorker = 16;

struct FileChecks {
  std::function<std::unique_ptr<FileChecker>()> make_checker;  // one a process
  std::function<CheckedFile(const FileCheck&)> format;
  // Each file's, in order.
  std::function<void(const CheckedFile&)> done;
  // After each file.
  std::function<void(std::size_t checked)> progress;
  // Where workers are forked (each may be empty): told each worker's
  // process id once it runs and once it ended; called first in the worker.
  std::function<void(long pid)> worker_started;
  std::function<void(long pid)> worker_ended;
  std::function<void()> in_worker;
  // A file that no result came back for, as its worker ended before it was
  // checked, and why; the rest are handed on as ever.
  std::function<void(const FoundFile& file, const std::string& why)> not_checked;
};

// How many worker processes check that many files with at most `jobs`
// processes (0: one a core); fewer than two: none, they are checked in this
// process.
std::size_t workers_for(std::size_t files, unsigned jobs);

// jobs: the most processes to check in (0: one a core). Answers false when
// some file was not checked (a worker that failed said why on standard
// error).
bool check_files(const std::vector<FoundFile>& files, unsigned jobs, const FileChecks& checks);

}  // namespace morvex::checker

#endif
