// The command line of morvex-host.
#ifndef MORVEX_STANDIN_RUNNER_RUNNER_OPTIONS_H
#define MORVEX_STANDIN_RUNNER_RUNNER_OPTIONS_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace morvex::standin {

struct RunnerOptions {
  std::optional<std::string> work_part;
  std::optional<std::string> display_part;  // none: the work part is displayed
  int runs = 1;
  std::optional<std::string> journal;
  std::vector<std::string> fail_rules;
  std::string parameter;
  // The length handed to ufusr with the parameter text, which is padded
  // with NULs to it; none: the text's own length.
  std::optional<int> parameter_length;
  std::optional<std::string> plugin;
  bool save_work = false;
  bool undo = false;  // Edit > Undo once after the invocations
};

// The exit status after bad usage, as after any other failure to start.
constexpr int kCannotStart = 2;

// Reads the command line into `options`. Answers nothing when the session
// is to run, or the status to exit with at once: 0 after --help (the help on
// `out`), kCannotStart after bad usage (what is wrong and the help on `err`).
std::optional<int> parse_runner_options(int argc, const char* const* argv, RunnerOptions& options,
                                        std::ostream& out, std::ostream& err);

}  // namespace morvex::standin

#endif
