#include "finding_kinds.h"

#include <ostream>

namespace morvex::checker {

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    case Severity::note:
      return "note";
  }
  return "";
}

const std::vector<FindingKind>& finding_kinds() {
  static const std::vector<FindingKind> kinds = {
#define MORVEX_FINDING_KIND_ROW(name, id, severity, description) \
  {Kind::name, id, Severity::severity, description},
      MORVEX_FINDING_KINDS(MORVEX_FINDING_KIND_ROW)
#undef MORVEX_FINDING_KIND_ROW
  };
  return kinds;
}

const FindingKind& finding_kind(Kind kind) {
  return finding_kinds()[static_cast<std::size_t>(kind)];
}

std::optional<Kind> kind_of_id(std::string_view id) {
  for (const FindingKind& kind : finding_kinds()) {
    if (id == kind.id) return kind.kind;
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Kind kind) { return out << finding_kind(kind).id; }

}  // namespace morvex::checker
