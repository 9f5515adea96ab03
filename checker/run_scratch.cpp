#include "run_scratch.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <thread>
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

class RunScratch::SignalWatch {};

RunScratch::RunScratch() : folder_(make_scratch_folder({})) {}
RunScratch::~RunScratch() { remove_scratch_folder(folder_); }
void RunScratch::worker_started(long) {}
void RunScratch::worker_ended(long) {}
void RunScratch::in_worker() const {}

#else

class RunScratch::SignalWatch {
 public:
  explicit SignalWatch(fs::path folder) : folder_(std::move(folder)), program_(getpid()) {
    sigemptyset(&taken_);
    sigaddset(&taken_, SIGINT);
    sigaddset(&taken_, SIGTERM);
    // Blocked before the thread starts, so that only the thread takes them.
    pthread_sigmask(SIG_BLOCK, &taken_, &before_);
    signals_ = signalfd(-1, &taken_, SFD_CLOEXEC);
    if (signals_ < 0 || pipe2(stop_, O_CLOEXEC) != 0) {
      pthread_sigmask(SIG_SETMASK, &before_, nullptr);
      throw std::runtime_error("the run cannot watch for SIGINT and SIGTERM");
    }
    thread_ = std::thread([this] { watch(); });
  }
  // A signal that came after the thread stopped ends the program once the
  // mask is restored, the run's folder gone by then.
  ~SignalWatch() {
    const char stop = 0;
    if (write(stop_[1], &stop, 1) == 1) {
      thread_.join();
    } else {
      thread_.detach();
    }
    close(signals_);
    close(stop_[0]);
    close(stop_[1]);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  void worker_started(pid_t pid) {
    const std::lock_guard<std::mutex> lock(mutex_);
    workers_.insert(pid);
  }
  void worker_ended(pid_t pid) {
    const std::lock_guard<std::mutex> lock(mutex_);
    workers_.erase(pid);
  }

  void in_worker() const {
    // PR_SET_PDEATHSIG sends the signal when the thread that forked the
    // worker ends; the program may have ended before it was set.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != program_) _exit(1);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  void watch() {
    pollfd watched[2] = {{signals_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
      if (poll(watched, 2, -1) < 0) continue;
      if (watched[1].revents != 0) return;
      signalfd_siginfo info{};
      if (read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
      end_run(static_cast<int>(info.ssi_signo));
    }
  }

  [[noreturn]] void end_run(int signal) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (const pid_t worker : workers_) kill(worker, SIGKILL);
      // The main thread may wait for one of them too; either sees it end.
      for (const pid_t worker : workers_) waitpid(worker, nullptr, 0);
    }
    // The main thread may still be making files in it.
    for (int attempt = 0; attempt < 100; ++attempt) {
      remove_scratch_folder(folder_);
      std::error_code error;
      if (!fs::exists(folder_, error) && !error) break;
    }
    ::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    _exit(128 + signal);
  }

  fs::path folder_;
  pid_t program_;
  sigset_t taken_{};
  sigset_t before_{};
  int signals_ = -1;
  int stop_[2] = {-1, -1};
  std::mutex mutex_;
  std::set<pid_t> workers_;
  std::thread thread_;
};

RunScratch::RunScratch() : folder_(make_scratch_folder({})) {
  try {
    watch_ = std::make_unique<SignalWatch>(folder_);
  } catch (...) {
    remove_scratch_folder(folder_);
    throw;
  }
}

RunScratch::~RunScratch() {
  remove_scratch_folder(folder_);
  watch_.reset();
}

void RunScratch::worker_started(long pid) { watch_->worker_started(static_cast<pid_t>(pid)); }
void RunScratch::worker_ended(long pid) { watch_->worker_ended(static_cast<pid_t>(pid)); }
void RunScratch::in_worker() const { watch_->in_worker(); }

#endif

}  // namespace morvex::checker
