#include "file_checks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/scratch_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvex::checker {
namespace {

// The tests' pause point: with MORVEX_CHECK_HOLD set to a file's name as the
// report shows it, the process about to check that file writes its process
// id and a line feed to the file MORVEX_CHECK_HOLD_NOTE names and waits
// there until a signal ends it, so that a test knows which process holds
// which file when it cancels or kills the run.
void hold_if_asked(const FoundFile& file) {
#ifndef _WIN32
  const char* held = std::getenv("MORVEX_CHECK_HOLD");
  const char* note = std::getenv("MORVEX_CHECK_HOLD_NOTE");
  if (held == nullptr || note == nullptr || file.shown != held) return;
  const std::string pid = std::to_string(getpid()) + "\n";
  const int out = open(note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0 || write(out, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) _exit(1);
  close(out);
  for (;;) pause();
#else
  (void)file;
#endif
}

void check_here(const std::vector<FoundFile>& files, std::size_t from, std::size_t to,
                const FileChecks& checks, const std::function<void(const CheckedFile&)>& done) {
  const std::unique_ptr<FileChecker> checker = checks.make_checker();
  for (std::size_t i = from; i < to; ++i) {
    hold_if_asked(files[i]);
    const FileCheck check = checker->check(files[i].native, files[i].shown);
    done(checks.format(check));
  }
}

#ifndef _WIN32

// Files are handed out in chunks of this many, each to the next worker that
// is free, so that a worker on a busy core holds the others up by one chunk
// at most.
constexpr std::size_t kFilesPerChunk = 32;

// A worker's results in its file: for each chunk its number and a line
// feed, then for each file the lengths of the facts and of the report and a
// line feed, then the two.
void write_result(std::FILE* to, const CheckedFile& checked) {
  std::fprintf(to, "%zu %zu\n", checked.facts.size(), checked.report.size());
  std::fwrite(checked.facts.data(), 1, checked.facts.size(), to);
  if (!checked.report.write_to(to)) throw std::runtime_error("a report could not be read back");
}

bool read_part(std::FILE* from, std::string& text, std::size_t size) {
  text.resize(size);
  return size == 0 || std::fread(text.data(), 1, size, from) == size;
}

// A report is read back a piece at a time, as it was written.
bool read_part(std::FILE* from, ReportText& text, std::size_t size) {
  std::array<char, 1 << 16> piece{};
  while (size > 0) {
    const std::size_t want = std::min(size, piece.size());
    if (std::fread(piece.data(), 1, want, from) != want) return false;
    text.append(piece.data(), want);
    size -= want;
  }
  return true;
}

// Reads a result's head: the lengths of its two parts.
bool read_head(std::FILE* from, std::size_t& facts, std::size_t& report) {
  return std::fscanf(from, "%zu %zu", &facts, &report) == 2 && std::fgetc(from) == '\n';
}

// Where each file's result begins in the worker files, read back from the
// chunk numbers the workers wrote; a worker that was killed leaves its file
// cut short, so what is found is kept as far as it is whole.
struct ResultPlace {
  std::FILE* results = nullptr;
  long offset = -1;
};

long size_of(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

// holders: for each chunk, the worker that took it (-1: none seen).
void find_results(std::FILE* results, int worker, std::size_t files,
                  std::vector<ResultPlace>& places, std::vector<int>& holders) {
  const long size = size_of(results);
  std::rewind(results);
  std::size_t chunk = 0;
  while (std::fscanf(results, "#%zu", &chunk) == 1 && std::fgetc(results) == '\n') {
    if (chunk >= holders.size() || holders[chunk] != -1) return;
    holders[chunk] = worker;
    const std::size_t to = std::min(files, (chunk + 1) * kFilesPerChunk);
    for (std::size_t i = chunk * kFilesPerChunk; i < to; ++i) {
      const long at = std::ftell(results);
      std::size_t facts = 0;
      std::size_t report = 0;
      if (!read_head(results, facts, report)) return;
      const long end = std::ftell(results) + static_cast<long>(facts + report);
      if (end > size || std::fseek(results, end, SEEK_SET) != 0) return;
      places[i] = {results, at};
    }
  }
}

bool read_result(const ResultPlace& place, const FileChecks& checks) {
  CheckedFile checked;
  std::size_t facts = 0;
  std::size_t report = 0;
  if (std::fseek(place.results, place.offset, SEEK_SET) != 0 ||
      !read_head(place.results, facts, report) || !read_part(place.results, checked.facts, facts) ||
      !read_part(place.results, checked.report, report)) {
    return false;
  }
  checks.done(checked);
  return true;
}

struct Worker {
  pid_t pid = -1;
  std::FILE* results = nullptr;
  int status = 0;  // as waitpid gives it
};

// How a worker that did not end well ended.
std::string end_of(const Worker& worker) {
  if (WIFSIGNALED(worker.status)) {
    return "killed by signal " + std::to_string(WTERMSIG(worker.status)) + " (" +
           strsignal(WTERMSIG(worker.status)) + ")";
  }
  return "it failed";
}

bool ended_well(const Worker& worker) {
  return WIFEXITED(worker.status) && WEXITSTATUS(worker.status) == 0;
}

// The next chunk to hand out, shared by the workers.
class ChunkCounter {
 public:
  ChunkCounter()
      : next_(static_cast<std::atomic<std::size_t>*>(mmap(nullptr, sizeof(std::atomic<std::size_t>),
                                                          PROT_READ | PROT_WRITE,
                                                          MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    if (next_ == MAP_FAILED) {
      next_ = nullptr;
    } else {
      new (next_) std::atomic<std::size_t>(0);
    }
  }
  ~ChunkCounter() {
    if (next_ != nullptr) munmap(next_, sizeof(std::atomic<std::size_t>));
  }
  ChunkCounter(const ChunkCounter&) = delete;
  ChunkCounter& operator=(const ChunkCounter&) = delete;
  bool ok() const { return next_ != nullptr; }
  std::size_t take() { return next_->fetch_add(1); }

 private:
  std::atomic<std::size_t>* next_;
};

// Each chunk's number and each result is flushed as it is written, so that
// what a worker finished before it was killed is reported.
[[noreturn]] void work(const std::vector<FoundFile>& files, std::FILE* results,
                       ChunkCounter& counter, const FileChecks& checks) {
  if (checks.in_worker) checks.in_worker();
  int status = 0;
  try {
    const std::unique_ptr<FileChecker> checker = checks.make_checker();
    const std::size_t chunks = (files.size() + kFilesPerChunk - 1) / kFilesPerChunk;
    for (std::size_t chunk = counter.take(); chunk < chunks; chunk = counter.take()) {
      std::fprintf(results, "#%zu\n", chunk);
      std::fflush(results);
      const std::size_t to = std::min(files.size(), (chunk + 1) * kFilesPerChunk);
      for (std::size_t i = chunk * kFilesPerChunk; i < to; ++i) {
        hold_if_asked(files[i]);
        const FileCheck check = checker->check(files[i].native, files[i].shown);
        write_result(results, checks.format(check));
        if (std::fflush(results) != 0) throw std::runtime_error("a result could not be written");
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvex-check: %s\n", error.what());
    status = 1;
  } catch (...) {
    status = 1;
  }
  std::fflush(stderr);
  _exit(status);
}

bool check_in_workers(const std::vector<FoundFile>& files, std::size_t workers_wanted,
                      const FileChecks& checks) {
  ChunkCounter counter;
  if (!counter.ok()) return false;
  std::fflush(nullptr);
  std::vector<Worker> workers;
  for (std::size_t k = 0; k < workers_wanted; ++k) {
    Worker worker;
    worker.results = open_scratch_file();
    if (worker.results == nullptr) break;
    worker.pid = fork();
    if (worker.pid == 0) work(files, worker.results, counter, checks);
    if (worker.pid < 0) {
      std::fclose(worker.results);
      break;
    }
    if (checks.worker_started) checks.worker_started(worker.pid);
    workers.push_back(worker);
  }
  if (workers.empty()) return false;
  for (Worker& worker : workers) {
    if (waitpid(worker.pid, &worker.status, 0) != worker.pid) worker.status = -1;
    if (checks.worker_ended) checks.worker_ended(worker.pid);
  }
  const std::size_t chunks = (files.size() + kFilesPerChunk - 1) / kFilesPerChunk;
  std::vector<ResultPlace> places(files.size());
  std::vector<int> holders(chunks, -1);
  for (std::size_t k = 0; k < workers.size(); ++k) {
    find_results(workers[k].results, static_cast<int>(k), files.size(), places, holders);
  }
  bool all = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (places[i].results != nullptr && read_result(places[i], checks)) {
      checks.progress(i + 1);
      continue;
    }
    all = false;
    const int holder = holders[i / kFilesPerChunk];
    std::string why = "no worker checked it";
    if (places[i].results != nullptr) {
      why = "its result could not be read back";
    } else if (holder >= 0 && !ended_well(workers[holder])) {
      why = "the worker checking it ended: " + end_of(workers[holder]);
    }
    if (checks.not_checked) checks.not_checked(files[i], why);
  }
  for (const Worker& worker : workers) std::fclose(worker.results);
  return all;
}

#endif

}  // namespace

std::size_t workers_for(std::size_t files, unsigned jobs) {
#ifdef _WIN32
  (void)files;
  (void)jobs;
  return 0;
#else
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(jobs, files / kFilesPerWorker);
  return workers > 1 ? workers : 0;
#endif
}

bool check_files(const std::vector<FoundFile>& files, [[maybe_unused]] unsigned jobs,
                 const FileChecks& checks) {
#ifndef _WIN32
  if (const std::size_t workers = workers_for(files.size(), jobs); workers > 1) {
    return check_in_workers(files, workers, checks);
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
