// Standard output sent nowhere while it lives: the stand-in shows what the
// host shows (messages, the point dialog) there, and the checker's report
// goes there too.
#ifndef MORVEX_CHECKER_QUIET_STDOUT_H
#define MORVEX_CHECKER_QUIET_STDOUT_H

#include <cstdio>

namespace morvex::checker {

class QuietStdout {
 public:
  QuietStdout();
  // Sends it to the device named instead of the null device; where that
  // cannot be opened (a bare root without /dev), to a scratch file dropped
  // afterwards.
  explicit QuietStdout(const char* nowhere);
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
  std::FILE* scratch_ = nullptr;
};

}  // namespace morvex::checker

#endif
