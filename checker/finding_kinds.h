// Every kind of finding the checker reports: its stable id, its severity
// and what it means, in one table (the text, JSON and SARIF outputs and the
// exit status all read it).
#ifndef MORVEX_CHECKER_FINDING_KINDS_H
#define MORVEX_CHECKER_FINDING_KINDS_H

#include <string_view>
#include <vector>

namespace morvex::checker {

// error: the import would not make what the file says; warning: it makes
// it, but something is likely wrong; note: for information.
enum class Severity { error, warning, note };

const char* severity_name(Severity severity);

struct FindingKind {
  const char* id;
  Severity severity;
  const char* description;  // one sentence, for SARIF's rules and --help
};

// In the order the documentation lists them.
const std::vector<FindingKind>& finding_kinds();

// The kind of an id; every id the checker uses is in the table.
const FindingKind& finding_kind(std::string_view id);

}  // namespace morvex::checker

#endif
