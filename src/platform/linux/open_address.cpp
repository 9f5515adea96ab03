#include "platform/linux/open_address.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace morvex {
namespace {

class SpawnActions {
 public:
  SpawnActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ready_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  // xdg-open may run a terminal browser: it must not read the answers on our
  // standard input nor write into the transcript.
  bool detach_from_console() {
    return ready_ &&
           posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
           posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ready_ = false;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { ready_ = posix_spawnattr_init(&attributes_) == 0; }
  ~SpawnAttributes() {
    if (ready_) posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  // A session of its own (Ctrl-C at the host's terminal does not reach it),
  // no blocked signals and default handlers, whatever the host set up.
  bool set_fresh_session() {
    if (!ready_) return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    return posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
           posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                      POSIX_SPAWN_SETSIGDEF) == 0;
  }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool ready_ = false;
};

// Answers the error that kept xdg-open from starting, or 0: ENOENT when no
// folder of PATH holds it.
int start_detached(const std::string& address) {
  SpawnActions actions;
  SpawnAttributes attributes;
  if (!actions.detach_from_console() || !attributes.set_fresh_session()) return ENOMEM;
  std::string name = "xdg-open";
  std::string argument = address;
  char* argv[] = {name.data(), argument.data(), nullptr};
  // Everything is prepared before the fork: the middle process only spawns
  // and exits, so it needs nothing that another thread of the host may hold.
  // Its child is adopted by init, which reaps it whenever xdg-open ends.
  const pid_t middle = fork();
  if (middle < 0) return errno;
  if (middle == 0) {
    pid_t child;
    // The program is found in the folders of PATH and started directly,
    // the address its one argument: no shell ever reads it.
    const int error =
        posix_spawnp(&child, name.c_str(), actions.get(), attributes.get(), argv, environ);
    _exit(error == 0 ? 0 : 100 + error % 100);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) >= 100) return WEXITSTATUS(status) - 100;
  return ECHILD;
}

}  // namespace

void open_address_with_desktop(Console& console, const std::string& address) {
  console.write_line("[open] " + address);
  if (std::getenv("MORVEX_NO_OPEN") != nullptr) {
    console.write_line("  not started: MORVEX_NO_OPEN is set");
  } else if (!address.empty() && address[0] == '-') {
    // xdg-open would take it for an option.
    console.write_line("  not started: the address begins with \"-\"");
  } else if (const int error = start_detached(address); error == 0) {
    console.write_line("  started: xdg-open");
  } else if (error == ENOENT) {
    console.write_line("  not started: xdg-open is not on PATH");
  } else {
    console.write_line("  not started: " + std::string(std::strerror(error)));
  }
  console.flush();
}

}  // namespace morvex
