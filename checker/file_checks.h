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
  // After each file, or each chunk of files a worker checked.
  std::function<void(std::size_t checked)> progress;
};

// jobs: the most processes to check in (0: one a core). Answers false when
// a worker failed (it said why on standard error).
bool check_files(const std::vector<FoundFile>& files, unsigned jobs, const FileChecks& checks);

}  // namespace morvex::checker

#endif
