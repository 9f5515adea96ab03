/*
 * Points file descriptor 1 at the null device, or at a scratch file, while the object lives, and
 * keeps a duplicate from which the destructor restores it. If no target opens or duplicating
 * fails, output stays as it was.
 */
#include "quiet_stdout.h"

#include <cstdio>
#include <iostream>

#include "platform/scratch_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define morvex_dup _dup
#define morvex_dup2 _dup2
#define morvex_close _close
#define morvex_open _open
constexpr const char* kNowhere = "NUL";
constexpr int kWriteOnly = _O_WRONLY;
#else
#include <fcntl.h>
#include <unistd.h>
#define morvex_dup dup
#define morvex_dup2 dup2
#define morvex_close close
#define morvex_open open
constexpr const char* kNowhere = "/dev/null";
constexpr int kWriteOnly = O_WRONLY;
#endif

namespace morvex::checker {

QuietStdout::QuietStdout() : QuietStdout(kNowhere) {}

QuietStdout::QuietStdout(const char* nowhere_path) {
  // Text buffered earlier must leave before the switch, or it would be lost with the rest.
  std::cout.flush();
  std::fflush(stdout);
  int nowhere = morvex_open(nowhere_path, kWriteOnly);
  if (nowhere < 0) {
    scratch_ = open_scratch_file();
    if (scratch_ != nullptr) nowhere = morvex_dup(fileno(scratch_));
  }
  if (nowhere < 0) return;
  saved_ = morvex_dup(1);
  if (saved_ >= 0 && morvex_dup2(nowhere, 1) < 0) {
    morvex_close(saved_);
    saved_ = -1;
  }
  morvex_close(nowhere);
}

QuietStdout::~QuietStdout() {
  if (saved_ >= 0) {
    // Flushed while descriptor 1 still leads nowhere, or leftover text would appear after the
    // restore.
    std::fflush(stdout);
    morvex_dup2(saved_, 1);
    morvex_close(saved_);
  }
  if (scratch_ != nullptr) std::fclose(scratch_);
}

}  // namespace morvex::checker
