#include "finding_kinds.h"

#include <stdexcept>
#include <string>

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
      {"does-not-import", Severity::error, "The import ends without making the part."},
      {"asks-to-update", Severity::error,
       "The file's version is not this importer's: the import shows the update prompt."},
      {"near-miss-marker", Severity::error,
       "A line is nearly a block marker but not one: the import reads it as an ordinary line."},
      {"cr-line-ends", Severity::error,
       "Lines end in a carriage return alone: the import reads them as one line."},
      {"utf8-without-mark", Severity::error,
       "The file is UTF-8 without a byte-order mark: the import reads it in the ANSI code page."},
      {"control-character", Severity::error,
       "A line holds a control character, such as a byte that is no character in the code page."},
      {"tail-shifted", Severity::error,
       "The catalogue fields at the end of the parameter lines do not have their shapes: a line "
       "is missing or one too many, and every field fills another attribute."},
      {"zero-byte", Severity::error,
       "A line holds a zero byte: the import reads the line only up to it."},
      {"mark-inside", Severity::error,
       "A UTF-8 byte-order mark stands after the start of the file: the import reads its bytes "
       "as characters of the line."},
      {"other-code-page", Severity::error,
       "The bytes are text of code page 936 (GBK): the import reads them in the host's code page "
       "as other characters."},
      {"empty-order-code", Severity::error,
       "The order code is empty: the part's name has none and its Zu_Order is empty."},
      {"reserved-expression", Severity::error,
       "An expression stands where the import reads a reserved line: the host is never sent it, "
       "and the part keeps the template's value."},
      {"parameter-twice", Severity::error, "An expression is given twice: the later value wins."},
      {"unknown-expression", Severity::error,
       "The template has no expression of that name: the value is not applied."},
      {"expression-refused", Severity::error, "NX refuses the edit of the expression."},
      {"update-fails", Severity::error,
       "The model update after the edits fails: the import shows \"Wrong Paramaters!\"."},
      {"attribute-refused", Severity::error,
       "NX refuses the attribute (a text of more than 132 characters): the part lacks it."},
      {"code-page", Severity::warning,
       "A text holds a character the host's code page cannot hold: NX receives another text."},
      {"long-line", Severity::warning,
       "A line holds more than 254 bytes: readers that split lines there shift every line after "
       "it."},
      {"file-name-character", Severity::warning,
       "The part's file name replaces a character of the order code that a file name cannot "
       "hold."},
      {"photo-address", Severity::warning, "The photo address is not an http or https address."},
      {"empty-field", Severity::warning, "A catalogue field is empty."},
      {"after-end-marker", Severity::warning,
       "Lines stand after the end marker: the import never reads them."},
      {"template-letter-case", Severity::error,
       "The template's file or a folder of its name matches the template name only in another "
       "letter case: it is found on Windows, not on a disk that tells letter case apart."},
      {"order-code-collision", Severity::warning,
       "Two order codes give the same part name once cut: the parts are told apart only by the "
       "moment in their names."},
      {"order-code-cut", Severity::note,
       "The order code has more than 14 characters: the part's name takes the first 14."},
      {"do-rewritten", Severity::note,
       "The expression holds \"do=\", which NX receives as \"ddo=\"."},
      {"utf8-mark", Severity::note,
       "The file begins with the UTF-8 byte-order mark: the import reads it as UTF-8."},
      {"template-not-read", Severity::note,
       "The template is not a part file the stand-in reads: its expressions are not checked."},
      {"template-unused", Severity::note, "No download file uses this template part."},
  };
  return kinds;
}

const FindingKind& finding_kind(std::string_view id) {
  for (const FindingKind& kind : finding_kinds()) {
    if (id == kind.id) return kind;
  }
  throw std::logic_error("no finding kind " + std::string(id));
}

}  // namespace morvex::checker
