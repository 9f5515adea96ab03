/*
 * Expands the macro table of kinds into one static vector that the lookups by kind and by id read,
 * and joins at compile time the two descriptions that quote the import's own words. The enum and
 * the vector come from the same table, so a kind's value is also its place in the vector.
 */
#include "finding_kinds.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <ostream>

#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"

namespace morvex::checker {
namespace {

// The texts one after another, as one text.
template <std::size_t... Sizes>
constexpr std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> joined_text(
    const char (&... parts)[Sizes]) {
  // Each size counts its literal's closing zero: parts of 3 and 2 characters have sizes 4 and 3,
  // and 7 - 2 + 1 gives 6, five characters and one zero.
  std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
  std::size_t at = 0;
  for (const char* part : {static_cast<const char*>(parts)...}) {
    while (*part != '\0') text[at++] = *part++;
  }
  return text;
}

// Needs static storage, as the table keeps only the pointer from data().
constexpr auto kEmptyOrderCodeDescription = joined_text(
    "The order code is empty: the part's name has none and its ", kOrderAttribute, " is empty.");
constexpr auto kUpdateFailsDescription = joined_text(
    "The model update after the edits fails: the import shows \"", kWrongParametersMessage, "\".");

}  // namespace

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
