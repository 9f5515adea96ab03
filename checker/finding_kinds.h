// Every kind of finding the checker reports: its name in the code, its
// stable id, its severity and what it means, in one table
// (MORVEX_FINDING_KINDS, in the order the documentation lists them). The
// text, JSON and SARIF outputs and the exit status all read it; the code
// names a kind by its constant, so that a misspelt kind does not compile.
#ifndef MORVEX_CHECKER_FINDING_KINDS_H
#define MORVEX_CHECKER_FINDING_KINDS_H

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

namespace morvex::checker {

// error: the import would not make what the file says; warning: it makes
// it, but something is likely wrong; note: for information.
enum class Severity { error, warning, note };

const char* severity_name(Severity severity);

// KIND(name, id, severity, description): description is one sentence, for
// SARIF's rules and --help. A description that quotes the import's own
// words is joined from them in finding_kinds.cpp.
#define MORVEX_FINDING_KINDS(KIND)                                                                 \
  KIND(does_not_import, "does-not-import", error, "The import ends without making the part.")      \
  KIND(asks_to_update, "asks-to-update", error,                                                    \
       "The file's version is not this importer's: the import shows the update prompt.")           \
  KIND(near_miss_marker, "near-miss-marker", error,                                                \
       "A line is nearly a block marker but not one: the import reads it as an ordinary line.")    \
  KIND(cr_line_ends, "cr-line-ends", error,                                                        \
       "Lines end in a carriage return alone: the import reads them as one line.")                 \
  KIND(utf8_without_mark, "utf8-without-mark", error,                                              \
       "The file is UTF-8 without a byte-order mark: the import reads it in the ANSI code page.")  \
  KIND(control_character, "control-character", error,                                              \
       "A line holds a control character, such as a byte that is no character in the code page.")  \
  KIND(tail_shifted, "tail-shifted", error,                                                        \
       "The catalogue fields at the end of the parameter lines do not have their shapes: a line "  \
       "is missing or one too many, and every field fills another attribute.")                     \
  KIND(zero_byte, "zero-byte", error,                                                              \
       "A line holds a zero byte: the import reads the line only up to it.")                       \
  KIND(mark_inside, "mark-inside", error,                                                          \
       "A UTF-8 byte-order mark stands after the start of the file: the import reads its bytes "   \
       "as characters of the line.")                                                               \
  KIND(other_code_page, "other-code-page", error,                                                  \
       "The bytes are text of code page 936 (GBK): the import reads them in the host's code page " \
       "as other characters.")                                                                     \
  KIND(empty_order_code, "empty-order-code", error, kEmptyOrderCodeDescription.data())             \
  KIND(reserved_expression, "reserved-expression", error,                                          \
       "An expression stands where the import reads a reserved line: the host is never sent it, "  \
       "and the part keeps the template's value.")                                                 \
  KIND(parameter_twice, "parameter-twice", error,                                                  \
       "An expression is given twice: the later value wins.")                                      \
  KIND(unknown_expression, "unknown-expression", error,                                            \
       "The template has no expression of that name: the value is not applied.")                   \
  KIND(expression_refused, "expression-refused", error, "NX refuses the edit of the expression.")  \
  KIND(update_fails, "update-fails", error, kUpdateFailsDescription.data())                        \
  KIND(attribute_refused, "attribute-refused", error,                                              \
       "NX refuses the attribute (a text of more than 132 characters): the part lacks it.")        \
  KIND(code_page, "code-page", warning,                                                            \
       "A text holds a character the host's code page cannot hold: NX receives another text.")     \
  KIND(long_line, "long-line", warning,                                                            \
       "A line holds more than 254 bytes: readers that split lines there shift every line after "  \
       "it.")                                                                                      \
  KIND(file_name_character, "file-name-character", warning,                                        \
       "The part's file name replaces a character of the order code that a file name cannot "      \
       "hold.")                                                                                    \
  KIND(photo_address, "photo-address", warning,                                                    \
       "The photo address is not an http or https address.")                                       \
  KIND(empty_field, "empty-field", warning, "A catalogue field is empty.")                         \
  KIND(after_end_marker, "after-end-marker", warning,                                              \
       "Lines stand after the end marker: the import never reads them.")                           \
  KIND(template_letter_case, "template-letter-case", error,                                        \
       "The template's file or a folder of its name matches the template name only in another "    \
       "letter case: it is found on Windows, not on a disk that tells letter case apart.")         \
  KIND(order_code_collision, "order-code-collision", warning,                                      \
       "Two order codes give the same part name once cut: the parts are told apart only by the "   \
       "moment in their names.")                                                                   \
  KIND(order_code_cut, "order-code-cut", note,                                                     \
       "The order code has more than 14 characters: the part's name takes the first 14.")          \
  KIND(do_rewritten, "do-rewritten", note,                                                         \
       "The expression holds \"do=\", which NX receives as \"ddo=\".")                             \
  KIND(utf8_mark, "utf8-mark", note,                                                               \
       "The file begins with the UTF-8 byte-order mark: the import reads it as UTF-8.")            \
  KIND(template_not_read, "template-not-read", note,                                               \
       "The template is not a part file the stand-in reads: its expressions are not checked.")     \
  KIND(template_unused, "template-unused", note, "No download file uses this template part.")

enum class Kind : unsigned char {
#define MORVEX_FINDING_KIND_NAME(name, id, severity, description) name,
  MORVEX_FINDING_KINDS(MORVEX_FINDING_KIND_NAME)
#undef MORVEX_FINDING_KIND_NAME
};

struct FindingKind {
  Kind kind;
  const char* id;
  Severity severity;
  const char* description;
};

// In the order of the table.
const std::vector<FindingKind>& finding_kinds();

const FindingKind& finding_kind(Kind kind);

// The kind of an id as the outputs write it; nothing for a text that is
// none (read back from another process, for one).
std::optional<Kind> kind_of_id(std::string_view id);

// Writes the kind's id.
std::ostream& operator<<(std::ostream& out, Kind kind);

}  // namespace morvex::checker

#endif
