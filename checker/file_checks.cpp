#include "file_checks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

#include "platform/scratch_file.h"

#ifndef _WIN32
#include <sys/mman.h>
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

bool read_results(std::FILE* from, const FileChecks& checks, std::size_t expected) {
  for (std::size_t k = 0; k < expected; ++k) {
    CheckedFile checked;
    std::size_t facts = 0;
    std::size_t report = 0;
    if (!read_head(from, facts, report) || !read_part(from, checked.facts, facts) ||
        !read_part(from, checked.report, report)) {
      return false;
    }
    checks.done(checked);
  }
  return true;
}

// Where each chunk's results begin in the worker files, read back from the
// chunk numbers the workers wrote.
struct ChunkPlace {
  std::FILE* results = nullptr;
  long offset = -1;
};

bool find_chunks(std::FILE* results, std::size_t files, std::vector<ChunkPlace>& places) {
  std::rewind(results);
  std::size_t chunk = 0;
  while (std::fscanf(results, "#%zu\n", &chunk) == 1) {
    if (chunk >= places.size() || places[chunk].results != nullptr) return false;
    places[chunk] = {results, std::ftell(results)};
    const std::size_t count = std::min(kFilesPerChunk, files - chunk * kFilesPerChunk);
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t facts = 0;
      std::size_t report = 0;
      if (!read_head(results, facts, report) ||
          std::fseek(results, static_cast<long>(facts + report), SEEK_CUR) != 0) {
        return false;
      }
    }
  }
  return std::feof(results) != 0 || std::fgetc(results) == EOF;
}

struct Worker {
  pid_t pid = -1;
  std::FILE* results = nullptr;
};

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

[[noreturn]] void work(const std::vector<FoundFile>& files, std::FILE* results,
                       ChunkCounter& counter, const FileChecks& checks) {
  int status = 0;
  try {
    const std::unique_ptr<FileChecker> checker = checks.make_checker();
    const std::size_t chunks = (files.size() + kFilesPerChunk - 1) / kFilesPerChunk;
    for (std::size_t chunk = counter.take(); chunk < chunks; chunk = counter.take()) {
      std::fprintf(results, "#%zu\n", chunk);
      const std::size_t to = std::min(files.size(), (chunk + 1) * kFilesPerChunk);
      for (std::size_t i = chunk * kFilesPerChunk; i < to; ++i) {
        const FileCheck check = checker->check(files[i].native, files[i].shown);
        write_result(results, checks.format(check));
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvex-check: %s\n", error.what());
    status = 1;
  } catch (...) {
    status = 1;
  }
  if (std::fflush(results) != 0) status = 1;
  std::fflush(stderr);
  _exit(status);
}

bool check_in_workers(const std::vector<FoundFile>& files, std::size_t workers_wanted,
                      const FileChecks& checks) {
  ChunkCounter counter;
  if (!counter.ok()) return false;
  std::fflush(nullptr);
  std::vector<Worker> workers(workers_wanted);
  bool ok = true;
  for (Worker& worker : workers) {
    worker.results = open_scratch_file();
    if (worker.results == nullptr) {
      ok = false;
      break;
    }
    worker.pid = fork();
    if (worker.pid == 0) work(files, worker.results, counter, checks);
    if (worker.pid < 0) {
      ok = false;
      break;
    }
  }
  for (Worker& worker : workers) {
    if (worker.pid <= 0) continue;
    int status = 0;
    ok = waitpid(worker.pid, &status, 0) == worker.pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0 && ok;
  }
  const std::size_t chunks = (files.size() + kFilesPerChunk - 1) / kFilesPerChunk;
  std::vector<ChunkPlace> places(chunks);
  for (const Worker& worker : workers) {
    if (ok && worker.results != nullptr) ok = find_chunks(worker.results, files.size(), places);
  }
  for (std::size_t chunk = 0; ok && chunk < chunks; ++chunk) {
    const ChunkPlace& place = places[chunk];
    const std::size_t count = std::min(kFilesPerChunk, files.size() - chunk * kFilesPerChunk);
    ok = place.results != nullptr && std::fseek(place.results, place.offset, SEEK_SET) == 0 &&
         read_results(place.results, checks, count);
    if (ok) checks.progress(chunk * kFilesPerChunk + count);
  }
  for (const Worker& worker : workers) {
    if (worker.results != nullptr) std::fclose(worker.results);
  }
  return ok;
}

#endif

}  // namespace

bool check_files(const std::vector<FoundFile>& files, unsigned jobs, const FileChecks& checks) {
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
#ifndef _WIN32
  const std::size_t workers = std::min<std::size_t>(jobs, files.size() / kFilesPerWorker);
  if (workers > 1) return check_in_workers(files, workers, checks);
#endif
  std::size_t checked = 0;
  check_here(files, 0, files.size(), checks, [&](const CheckedFile& file) {
    checks.done(file);
    checks.progress(++checked);
  });
  return true;
}

}  // namespace morvex::checker
