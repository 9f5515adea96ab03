// What morvex-host prints at the end of a session.
#ifndef MORVEX_STANDIN_RUNNER_RUNNER_REPORT_H
#define MORVEX_STANDIN_RUNNER_RUNNER_REPORT_H

#include <optional>
#include <string>

namespace morvex::standin {

// What --undo did: the name of the mark undone to, or nothing when there
// was no visible mark.
struct UndoResult {
  std::optional<std::string> mark;
};

// The loaded parts, the work part's components, the sessions and host
// memory; with an undo, what it undid to, first.
void print_runner_report(const std::optional<UndoResult>& undone);

}  // namespace morvex::standin

#endif
