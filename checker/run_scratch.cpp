#include "run_scratch.h"

#include <random>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "remove_tree_now.h"
#endif

namespace morvex::checker {
namespace fs = std::filesystem;

fs::path make_scratch_folder(const fs::path& parent) {
  const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path folder = base / ("morvex-check-" + std::to_string(random() % 1000000007));
    std::error_code error;
    if (fs::create_directory(folder, error)) return folder;
  }
  throw std::runtime_error("no scratch folder can be made in " + base.string());
}

void remove_scratch_folder(const fs::path& folder) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(folder, error);
}

#ifdef _WIN32

// Windows checks in the one process; Ctrl-C ends it at once and leaves the
// run's folder.
struct RunScratch::Handling {};

RunScratch::RunScratch(std::size_t)
    : folder_(make_scratch_folder({})), most_workers_(0), program_(0) {}
RunScratch::~RunScratch() { remove_scratch_folder(folder_); }
void RunScratch::worker_started(long) {}
void RunScratch::worker_ended(long) {}
void RunScratch::in_worker() const {}

#else

namespace {

// What the handler needs of the run.
struct RunForHandler {
  long program = 0;  // a worker that takes the signal before it restored
                     // the actions only ends by it
  const char* folder = nullptr;
  const std::atomic<long>* workers = nullptr;
  std::size_t most_workers = 0;
};

static_assert(std::atomic<long>::is_always_lock_free &&
                  std::atomic<const RunForHandler*>::is_always_lock_free,
              "the handler reads them");

// A signal handler is handed nothing but the signal, so it finds the run
// here, set while a RunScratch lives (no two runs overlap).
std::atomic<const RunForHandler*> run_for_handler{nullptr};

void end_run(int signal) {
  const RunForHandler* run = run_for_handler.load();
  if (run != nullptr && static_cast<long>(getpid()) == run->program) {
    for (std::size_t k = 0; k < run->most_workers; ++k) {
      const long worker = run->workers[k].load();
      if (worker > 0) kill(static_cast<pid_t>(worker), SIGKILL);
    }
    // The program may have waited for one already; then there is nothing
    // to wait for.
    for (std::size_t k = 0; k < run->most_workers; ++k) {
      const long worker = run->workers[k].load();
      while (worker > 0 && waitpid(static_cast<pid_t>(worker), nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    remove_tree_now(run->folder);
  }
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigaction(signal, &by_default, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace

struct RunScratch::Handling {
  RunForHandler run;
  struct sigaction interrupt {};
  struct sigaction terminate {};
};

RunScratch::RunScratch(std::size_t most_workers)
    : folder_(make_scratch_folder({})),
      folder_text_(folder_.string()),
      workers_(new std::atomic<long>[most_workers]),
      most_workers_(most_workers),
      program_(getpid()),
      handling_(std::make_unique<Handling>()) {
  for (std::size_t k = 0; k < most_workers_; ++k) workers_[k].store(0);
  handling_->run = {program_, folder_text_.c_str(), workers_.get(), most_workers_};
  run_for_handler.store(&handling_->run);
  struct sigaction taken {};
  taken.sa_handler = end_run;
  sigemptyset(&taken.sa_mask);
  sigaddset(&taken.sa_mask, SIGINT);
  sigaddset(&taken.sa_mask, SIGTERM);
  sigaction(SIGINT, &taken, &handling_->interrupt);
  sigaction(SIGTERM, &taken, &handling_->terminate);
}

// The folder goes first: a signal meanwhile has the handler remove what is
// left of it.
RunScratch::~RunScratch() {
  remove_scratch_folder(folder_);
  sigaction(SIGINT, &handling_->interrupt, nullptr);
  sigaction(SIGTERM, &handling_->terminate, nullptr);
  run_for_handler.store(nullptr);
}

void RunScratch::worker_started(long pid) {
  for (std::size_t k = 0; k < most_workers_; ++k) {
    long free = 0;
    if (workers_[k].compare_exchange_strong(free, pid)) return;
  }
}

void RunScratch::worker_ended(long pid) {
  for (std::size_t k = 0; k < most_workers_; ++k) {
    long ended = pid;
    if (workers_[k].compare_exchange_strong(ended, 0)) return;
  }
}

void RunScratch::in_worker() const {
  // A worker ends by the signal as the program would have ended without
  // its handler; the program, which takes the signal too, cleans up.
  sigaction(SIGINT, &handling_->interrupt, nullptr);
  sigaction(SIGTERM, &handling_->terminate, nullptr);
  // PR_SET_PDEATHSIG sends the signal when the thread that forked the
  // worker ends; the program may have ended before it was set.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (static_cast<long>(getppid()) != program_) _exit(1);
}

#endif

}  // namespace morvex::checker
