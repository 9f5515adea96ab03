// Standard output sent nowhere while it lives: the stand-in shows what the
// host shows (messages, the point dialog) there, and the checker's report
// goes there too.
#ifndef MORVEX_CHECKER_QUIET_STDOUT_H
#define MORVEX_CHECKER_QUIET_STDOUT_H

namespace morvex::checker {

class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace morvex::checker

#endif
