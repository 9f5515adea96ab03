/*
 * Points standard output, and on request standard input, at /dev/null for the lifetime of an
 * object, working on the descriptors so that both C and C++ streams are covered.
 */
#include "stdout_silencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace morvex::bench {
namespace {

// Puts /dev/null in place of the descriptor; answers a copy of the old one.
int replace_with_null(int descriptor, int mode) {
  const int saved = dup(descriptor);
  const int null = open("/dev/null", mode | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, descriptor);
    close(null);
  }
  return saved;
}

void restore(int descriptor, int saved) {
  if (saved < 0) return;
  dup2(saved, descriptor);
  close(saved);
}

}  // namespace

StdoutSilencer::StdoutSilencer(bool empty_stdin) {
  // Text buffered earlier must go out before the swap, or it would be lost.
  std::cout.flush();
  std::fflush(stdout);
  saved_stdout_ = replace_with_null(STDOUT_FILENO, O_WRONLY);
  if (empty_stdin) {
    saved_stdin_ = replace_with_null(STDIN_FILENO, O_RDONLY);
    std::clearerr(stdin);
  }
}

StdoutSilencer::~StdoutSilencer() {
  // Flushed while /dev/null is still in place, so silenced text does not surface after the
  // restore.
  std::cout.flush();
  std::fflush(stdout);
  restore(STDOUT_FILENO, saved_stdout_);
  if (saved_stdin_ >= 0) {
    restore(STDIN_FILENO, saved_stdin_);
    std::clearerr(stdin);
  }
}

}  // namespace morvex::bench
