// What the reports tell once for a run of records alike: the expressions
// the host was sent alike one after another (four million empty lines are
// four million empty edits), and the parameter list's chunks of the same
// value one after another (Zu_ParaList_2 to Zu_ParaList_61538 holding
// nothing but ";"). A run of more than two is told by its first, how many
// it holds and its last; one or two are told each.
#ifndef MORVEX_CHECKER_ALIKE_RUNS_H
#define MORVEX_CHECKER_ALIKE_RUNS_H

#include <cstddef>
#include <optional>
#include <string>

#include "host_view.h"
#include "sent_expressions.h"

namespace morvex::checker {

// Runs longer than this are told as one.
inline constexpr std::size_t kToldEachUpTo = 2;

// Whether the second is sent as the first was.
inline bool sent_alike(const SentExpression& first, const SentExpression& second) {
  return first.sent() == second.sent();
}

// Whether the second attribute is the one after the first in a run of
// chunks alike: the same type, value and answer, and the title's number
// one more ("Zu_ParaList_7" after "Zu_ParaList_6").
bool next_alike(const ReceivedAttribute& first, const ReceivedAttribute& second);

// Calls tell(first, last, count) for each run of records, in order, where
// alike(previous, next) says whether next continues the run.
template <typename Records, typename Alike, typename Tell>
void for_each_run(const Records& records, Alike alike, Tell tell) {
  using Record = typename Records::const_iterator::value_type;
  std::optional<Record> first;
  std::optional<Record> last;
  std::size_t count = 0;
  for (const Record& record : records) {
    if (first && alike(*last, record)) {
      last = record;
      ++count;
      continue;
    }
    if (first) tell(*first, *last, count);
    first = record;
    last = record;
    count = 1;
  }
  if (first) tell(*first, *last, count);
}

}  // namespace morvex::checker

#endif
