// The whole program behind main: the command line, the files, the report
// and the exit status.
#ifndef MORVEX_CHECKER_RUN_CHECKER_H
#define MORVEX_CHECKER_RUN_CHECKER_H

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/platform.h"

namespace morvex::checker {

// Every file imports and no finding is an error (with --strict, nor a
// warning).
inline constexpr int kAllImport = 0;
// Some file does not import (an update prompt counts), or a finding counts.
inline constexpr int kSomeDoNotImport = 1;
// Bad usage, a PATH that cannot be read, a check that failed.
inline constexpr int kBadUsage = 2;

// Progress goes to err while more than this many files are checked and err
// is a terminal.
inline constexpr std::size_t kFilesBeforeProgress = 100;

// "YYYY-MM-DD hh:mm:ss"; nothing when it is not such a moment.
std::optional<LocalTime> parse_moment(const std::string& text);

// Where the program reads and writes, and which of those are terminals.
struct Streams {
  std::istream& in;  // the download file "-"
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;
  bool err_is_terminal = false;
  bool same_terminal = false;  // out and err are the one terminal
};

// Answers the exit status.
int run_checker(int argc, const char* const* argv, Streams streams);

}  // namespace morvex::checker

#endif
