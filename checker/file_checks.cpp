#include "file_checks.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvex::checker {
namespace {

void check_here(const std::vector<FoundFile>& files, std::size_t from, std::size_t to,
                const FileChecks& checks, const std::function<void(const CheckedFile&)>& done) {
  const std::unique_ptr<FileChecker> checker = checks.make_checker();
  for (std::size_t i = from; i < to; ++i) {
    const FileCheck check = checker->check(files[i].native, files[i].shown);
    done(checks.format(check));
  }
}

#ifndef _WIN32

// A worker's results in its file: for each, the lengths of the facts and
// of the report and a line feed, then the two.
void write_result(std::FILE* to, const CheckedFile& checked) {
  std::fprintf(to, "%zu %zu\n", checked.facts.size(), checked.report.size());
  std::fwrite(checked.facts.data(), 1, checked.facts.size(), to);
  std::fwrite(checked.report.data(), 1, checked.report.size(), to);
}

bool read_part(std::FILE* from, std::string& text, std::size_t size) {
  text.resize(size);
  return size == 0 || std::fread(text.data(), 1, size, from) == size;
}

bool read_results(std::FILE* from, const FileChecks& checks, std::size_t expected) {
  std::rewind(from);
  CheckedFile checked;
  for (std::size_t k = 0; k < expected; ++k) {
    std::size_t facts = 0;
    std::size_t report = 0;
    if (std::fscanf(from, "%zu %zu", &facts, &report) != 2 || std::fgetc(from) != '\n' ||
        !read_part(from, checked.facts, facts) || !read_part(from, checked.report, report)) {
      return false;
    }
    checks.done(checked);
  }
  return true;
}

struct Worker {
  pid_t pid = -1;
  std::FILE* results = nullptr;
  std::size_t from = 0;
  std::size_t to = 0;
};

[[noreturn]] void work(const std::vector<FoundFile>& files, const Worker& worker,
                       const FileChecks& checks) {
  int status = 0;
  try {
    check_here(files, worker.from, worker.to, checks,
               [&](const CheckedFile& checked) { write_result(worker.results, checked); });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvex-check: %s\n", error.what());
    status = 1;
  } catch (...) {
    status = 1;
  }
  if (std::fflush(worker.results) != 0) status = 1;
  std::fflush(stderr);
  _exit(status);
}

#endif

}  // namespace

bool check_files(const std::vector<FoundFile>& files, unsigned jobs, const FileChecks& checks) {
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  [[maybe_unused]] const std::size_t slices =
      std::min<std::size_t>(jobs, files.size() / kFilesPerWorker);
#ifndef _WIN32
  if (slices > 1) {
    std::fflush(nullptr);
    std::vector<Worker> workers(slices);
    bool ok = true;
    for (std::size_t w = 0; w < slices; ++w) {
      Worker& worker = workers[w];
      worker.from = files.size() * w / slices;
      worker.to = files.size() * (w + 1) / slices;
      worker.results = std::tmpfile();
      if (worker.results == nullptr) {
        ok = false;
        break;
      }
      worker.pid = fork();
      if (worker.pid == 0) work(files, worker, checks);
      if (worker.pid < 0) {
        ok = false;
        break;
      }
    }
    for (Worker& worker : workers) {
      if (worker.pid > 0) {
        int status = 0;
        const bool exited = waitpid(worker.pid, &status, 0) == worker.pid && WIFEXITED(status) &&
                            WEXITSTATUS(status) == 0;
        ok = ok && exited && read_results(worker.results, checks, worker.to - worker.from);
        if (ok) checks.progress(worker.to);
      }
      if (worker.results != nullptr) std::fclose(worker.results);
    }
    return ok;
  }
#endif
  std::size_t checked = 0;
  check_here(files, 0, files.size(), checks, [&](const CheckedFile& file) {
    checks.done(file);
    checks.progress(++checked);
  });
  return true;
}

}  // namespace morvex::checker
