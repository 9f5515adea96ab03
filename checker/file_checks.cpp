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
                const FileChecks& checks,
                const std::function<void(Verdict, const std::string&)>& done) {
  const std::unique_ptr<FileChecker> checker = checks.make_checker();
  for (std::size_t i = from; i < to; ++i) {
    const FileCheck check = checker->check(files[i].native, files[i].shown);
    done(check.verdict, checks.format(check));
  }
}

#ifndef _WIN32

// A worker's results in its file: for each, the verdict's digit, the
// text's length and a line feed, then the text.
void write_result(std::FILE* to, Verdict verdict, const std::string& text) {
  std::fprintf(to, "%d%zu\n", static_cast<int>(verdict), text.size());
  std::fwrite(text.data(), 1, text.size(), to);
}

bool read_results(std::FILE* from, const FileChecks& checks, std::size_t expected) {
  std::rewind(from);
  std::string text;
  for (std::size_t k = 0; k < expected; ++k) {
    int verdict = std::fgetc(from);
    std::size_t size = 0;
    if (verdict < '0' || verdict > '3' || std::fscanf(from, "%zu", &size) != 1 ||
        std::fgetc(from) != '\n') {
      return false;
    }
    text.resize(size);
    if (size > 0 && std::fread(text.data(), 1, size, from) != size) return false;
    checks.done(static_cast<Verdict>(verdict - '0'), text);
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
               [&](Verdict verdict, const std::string& text) {
                 write_result(worker.results, verdict, text);
               });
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
  check_here(files, 0, files.size(), checks, [&](Verdict verdict, const std::string& text) {
    checks.done(verdict, text);
    checks.progress(++checked);
  });
  return true;
}

}  // namespace morvex::checker
