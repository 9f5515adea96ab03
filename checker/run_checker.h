// The whole program behind main: the command line, the files, the report
// and the exit status.
#ifndef MORVEX_CHECKER_RUN_CHECKER_H
#define MORVEX_CHECKER_RUN_CHECKER_H

#include <optional>
#include <ostream>
#include <string>

#include "platform/platform.h"

namespace morvex::checker {

inline constexpr int kAllImport = 0;
inline constexpr int kSomeDoNotImport = 1;
inline constexpr int kBadUsage = 2;

// Progress goes to err while more than this many files are checked and err
// is a terminal.
inline constexpr std::size_t kFilesBeforeProgress = 100;

// "YYYY-MM-DD hh:mm:ss"; nothing when it is not such a moment.
std::optional<LocalTime> parse_moment(const std::string& text);

// Answers the exit status: 0 when every file imports, 1 when any does not
// (or asks to update), 2 on bad usage or a PATH that cannot be read.
int run_checker(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                bool err_is_terminal);

}  // namespace morvex::checker

#endif
