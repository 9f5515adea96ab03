/*
 * Writes what the checker found as text, compiler-style lines, JSON lines, GitHub workflow
 * commands or a SARIF log. A checked file goes through write_file_report, either straight to a
 * stream or gathered by checked_file or file_report; write_run_end then adds the catalogue's
 * findings and, in text and JSON, the totals. For SARIF a file's report is only a fragment,
 * results without brackets, which write_run_end sets between the head and tail of a log frame
 * built once. Outside text is escaped on its way out, by safe in the line formats and by dump in
 * the JSON ones.
 */
#include "report.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "alike_runs.h"
#include "artifact_uri.h"
#include "common/terminal_text.h"
#include "common/text.h"
#include "download/version_check.h"
#include "finding_kinds.h"
#include "string_output.h"

namespace morvex::checker {
namespace {

using Json = nlohmann::ordered_json;

// The SARIF log's results array stands at the third level of its
// indentation, each result at the fourth.
constexpr const char* kSarifResultsOpen = "[\n        ";
// Joins results both inside one file's report and between reports, so the finished log shows no
// seam where two fragments meet.
constexpr const char* kSarifResultSeparator = ",\n        ";
constexpr const char* kSarifResultsClose = "\n      ]";
// Eight blanks, the same that end the opening and separator strings: those indent a result's first
// line, this one its other lines.
constexpr const char* kSarifResultIndent = "        ";

// Stands in the text format for a text the host received as a null pointer; JSON writes null
// there, so a reader can tell it from a real text with these words.
constexpr const char* kNoText = "(no text: the conversion to the code page failed)";

// Outside text as the text formats show it: control characters escaped.
std::string safe(std::string_view utf8) { return escape_control_characters(utf8); }
std::string safe(const std::u16string& text) { return safe(to_utf8(text)); }
std::string shown(const Received& text) { return text ? safe(*text) : kNoText; }

Json json_of(const Received& text) { return text ? Json(to_utf8(*text)) : Json(nullptr); }
// A value that was not reached becomes null and not an empty string, so that a text which is
// present but empty stays distinct.
Json json_text(const std::u16string& text, bool present) {
  return present ? Json(to_utf8(text)) : Json(nullptr);
}

// JSON text with the controls JSON leaves raw (U+007F and U+0080 to
// U+009F, which a terminal may take as the start of a sequence) written
// as \u escapes too; they stand only inside strings.
std::string with_controls_escaped(const std::string& text) {
  // Works on the finished UTF-8 text, byte by byte. Since these characters can occur only within
  // strings, putting an escape in their place leaves the JSON valid and its meaning unchanged.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The last byte has no successor; 0 is outside the range tested below, so a C2 at the end is
    // copied as it is.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    unsigned code = 0;
    if (byte == 0x7F) {
      code = 0x7F;
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      code = next;
      ++i;
    } else {
      escaped += text[i];
      continue;
    }
    escaped += "\\u00";
    escaped += kHex[code >> 4];
    escaped += kHex[code & 0xF];
  }
  return escaped;
}

// The default indent of -1 puts the value on one line, as JSON lines need. Invalid UTF-8 is
// replaced by U+FFFD; the library's default handler would throw and end the report halfway.
std::string dump(const Json& value, int indent = -1) {
  return with_controls_escaped(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

const char* colour_of(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "\x1b[1;31m";
    case Severity::warning:
      return "\x1b[1;35m";
    case Severity::note:
      return "\x1b[1;36m";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new severity lacks a case.
  return "";
}

std::string severity_word(Severity severity, bool color) {
  if (!color) return severity_name(severity);
  return std::string(colour_of(severity)) + severity_name(severity) + "\x1b[0m";
}

std::string attribute_value(const ReceivedAttribute& attribute) {
  return attribute.integer ? std::to_string(attribute.number) : shown(attribute.text);
}

// Begins with a comma, so at least one member of the object must already be written. Elements are
// turned into JSON and written one at a time, which keeps only one of them in memory.
template <typename Items, typename ToJson>
void write_array(std::ostream& out, const char* key, const Items& items, ToJson to_json) {
  out << ",\"" << key << "\":[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out << ',';
    first = false;
    out << dump(to_json(item));
  }
  out << ']';
}

// The runs of records alike as elements of an array: one or two alike are
// an element each, a longer run one element of the first that also tells
// how many it holds and the last.
template <typename Records, typename Alike, typename ToJson>
void write_runs(std::ostream& out, const char* key, const Records& records, Alike alike,
                ToJson to_json) {
  out << ",\"" << key << "\":[";
  bool first_element = true;
  const auto element = [&](const Json& json) {
    if (!first_element) out << ',';
    first_element = false;
    out << dump(json);
  };
  using Record = typename Records::const_iterator::value_type;
  // Five records alike give one element with a count of 5 and the last record; two alike give two
  // plain elements, each with a count of 1. Writing just the first and the last covers a short run
  // only while kToldEachUpTo is 2: with a larger value the records between them would be missing.
  for_each_run(records, alike, [&](const Record& first, const Record& last, std::size_t count) {
    if (count > kToldEachUpTo) {
      element(to_json(first, last, count));
      return;
    }
    element(to_json(first, first, 1));
    if (count == kToldEachUpTo) element(to_json(last, last, 1));
  });
  out << ']';
}

// Pads the name to a column of 14, so an empty name lines a value up under the one above. A name
// must not be longer than 14 characters, or the unsigned subtraction wraps to a huge length. The
// value is written as it is: callers escape outside text first.
void field(std::ostream& out, const char* name, const std::string& value) {
  out << "  " << name << std::string(14 - std::char_traits<char>::length(name), ' ') << value
      << "\n";
}

std::string place(std::size_t line, std::size_t column) {
  if (line == 0) return "";
  return "line " + std::to_string(line) + (column ? ", column " + std::to_string(column) : "") +
         ": ";
}

// The verdict as the text tells it: "reuses" with the part reused.
std::string verdict_text(const FileCheck& check, Verdict verdict) {
  std::string text = verdict_name(verdict);
  if (verdict == Verdict::reuses) text += " " + safe(check.reused_part);
  return text;
}

void write_text_block(std::ostream& out, const FileCheck& check, bool color) {
  // The colour follows the verdict at this point and not the outcome after Later, so a file that
  // first asks to update is red even when it would then import.
  const bool imports = check.verdict == Verdict::imports || check.verdict == Verdict::reuses;
  out << safe(check.file) << ": " << (color ? (imports ? "\x1b[1;32m" : "\x1b[1;31m") : "")
      << verdict_text(check, check.verdict) << (color ? "\x1b[0m" : "");
  // For a file that asks to update, the reason belongs to what happens after Later. It is held
  // back here and told in that field below.
  if (check.verdict != Verdict::asks_to_update && !check.reason.empty()) {
    out << ": " << safe(check.reason);
  }
  out << "\n";
  if (check.update) {
    field(out, "update",
          "version " + safe(check.update->version) + ", address " + safe(check.update->address) +
              (check.update->address_opened ? " (\"Update\" opens it)"
                                            : " (\"Update\" does not open it)"));
    std::string later = verdict_text(check, check.outcome);
    if (!check.reason.empty()) later += ": " + safe(check.reason);
    field(out, "after Later", later);
  }
  // The two flags tell how far the check came. Fields behind a flag that is not set hold nothing
  // meaningful and are left out; the JSON line writes null for the same ones.
  if (check.product_read) {
    field(out, "type code", safe(check.type_code));
    field(out, "order code", safe(check.order_code));
    field(out, "template", safe(check.template_name));
  }
  if (check.named) {
    field(out, "template file",
          safe(check.template_path) + (check.template_found ? " (found)" : " (not found)"));
    field(out, "new part", safe(check.new_part_path));
    field(out, "instance", safe(check.instance_name));
  }
  for (const std::u16string& folder : check.folders_created) field(out, "new folder", safe(folder));
  // A run of expressions sent alike (four million empty lines), or of
  // parameter list chunks alike, is its first line and a count.
  const char* heading = "expressions";
  for_each_run(check.expressions, sent_alike,
               [&](const SentExpression& first, const SentExpression& last, std::size_t count) {
                 field(out, heading, shown(first.sent()));
                 heading = "";
                 if (count == kToldEachUpTo) field(out, "", shown(last.sent()));
                 if (count > kToldEachUpTo) {
                   field(out, "",
                         "(" + std::to_string(count - 1) + " more sent alike, to line " +
                             std::to_string(last.line) + ")");
                 }
               });
  heading = "attributes";
  const auto attribute_line = [](const ReceivedAttribute& attribute) {
    return shown(attribute.title) + (attribute.integer ? " (integer) = " : " = ") +
           attribute_value(attribute) + (attribute.refused ? " (refused)" : "");
  };
  // The same scheme as for expressions, but the end of a run is told by its last title, as an
  // attribute has no line here.
  for_each_run(
      check.attributes, next_alike,
      [&](const ReceivedAttribute& first, const ReceivedAttribute& last, std::size_t count) {
        field(out, heading, attribute_line(first));
        heading = "";
        if (count == kToldEachUpTo) field(out, "", attribute_line(last));
        if (count > kToldEachUpTo) {
          field(out, "",
                "(" + std::to_string(count - 1) + " more alike, to " + shown(last.title) + ")");
        }
      });
  heading = "messages";
  for (const Received& message : check.messages) {
    field(out, heading, shown(message));
    heading = "";
  }
  for (const Finding& finding : check.findings) {
    out << "  " << severity_word(finding.severity(), color) << ": "
        << place(finding.line, finding.column) << safe(finding.reported_text()) << " ["
        << finding.kind << "]\n";
  }
  out << "\n";
}

std::string gcc_line(const std::string& file, std::size_t line, std::size_t column,
                     Severity severity, const std::string& text, Kind kind, bool color) {
  // Always a line and a column, as compilers write them, or vim's
  // errorformat and GitHub's gcc problem matcher skip the line: a finding
  // about the whole file is on its first.
  const std::string where = safe(file) + ":" + std::to_string(line != 0 ? line : 1) + ":" +
                            std::to_string(line != 0 && column != 0 ? column : 1);
  return where + ": " + severity_word(severity, color) + ": " + safe(text) + " [" +
         finding_kind(kind).id + "]\n";
}

// GitHub's escaping of a workflow command's data, and of its properties.
std::string github_escaped(const std::string& text, bool property) {
  // One pass over the text, so the percent signs of the escapes written here are not escaped
  // again. "50%: a" becomes "50%25: a" as data and "50%25%3A a" as a property, where a colon or
  // comma would end the value.
  std::string escaped;
  for (const char c : text) {
    if (c == '%') {
      escaped += "%25";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else if (property && c == ':') {
      escaped += "%3A";
    } else if (property && c == ',') {
      escaped += "%2C";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string github_line(const std::string& file, std::size_t line, std::size_t column,
                        Severity severity, const std::string& text, Kind kind) {
  // GitHub's name for the lowest level is notice; for the other two the severity's own name is the
  // command.
  const char* command = severity == Severity::note ? "notice" : severity_name(severity);
  std::string properties = "file=" + github_escaped(safe(file), true);
  // Without a line the annotation belongs to the whole file, so the properties are left out where
  // the compiler-style format falls back to 1. A column is given only together with a line.
  if (line != 0) properties += ",line=" + std::to_string(line);
  if (line != 0 && column != 0) properties += ",col=" + std::to_string(column);
  properties += ",title=" + github_escaped(finding_kind(kind).id, true);
  return std::string("::") + command + " " + properties + "::" + github_escaped(safe(text), false) +
         "\n";
}

Json sarif_result(const std::string& file, std::size_t line, std::size_t column, Kind kind,
                  const std::string& text) {
  // In these initialisers an inner pair of braces is a key with its value and the braces around
  // such pairs make the object. Dropping a level would produce an array.
  Json location = {{"physicalLocation", {{"artifactLocation", {{"uri", artifact_uri(file)}}}}}};
  if (line != 0) {
    // SARIF counts lines and columns from 1, so a 0 must not be written: a finding about the whole
    // file has no region, and one without a column only a start line.
    Json region = {{"startLine", line}};
    if (column != 0) region["startColumn"] = column;
    location["physicalLocation"]["region"] = region;
  }
  // The rules are listed in the order of the table.
  return Json{{"ruleId", finding_kind(kind).id},
              {"ruleIndex", static_cast<std::size_t>(kind)},
              {"level", severity_name(finding_kind(kind).severity)},
              {"message", {{"text", text}}},
              {"locations", Json::array({location})}};
}

// A result as it stands in the log: indented as the log's results are, so
// that the log is the files' results put together, never parsed again.
std::string sarif_result_text(const Json& result) {
  // The dump indents by 2 as the frame's does; with the eight blanks added after each line feed
  // the result sits at its level in the log. Its first line gets none, since the text written
  // before it already ends in them.
  std::string text = dump(result, 2);
  std::string indented;
  indented.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    indented += c;
    // A line feed in a dump is between its lines: a string's stands as \n.
    if (c == '\n') indented += kSarifResultIndent;
  }
  return indented;
}

// The log whole but its results, made once: what stands before the results
// array and what after it. The rules it lists are the table's, the same in
// every run.
struct SarifFrame {
  std::string head;
  std::string tail;
};

const SarifFrame& sarif_frame() {
  // Built on the first call and shared from then on; the language makes this initialisation happen
  // once even when threads call together.
  static const SarifFrame frame = [] {
    Json rules = Json::array();
    // The order must stay that of the Kind values: a result's ruleIndex is its kind's number and
    // has to point at its own rule in this array.
    for (const FindingKind& kind : finding_kinds()) {
      rules.push_back({{"id", kind.id},
                       {"shortDescription", {{"text", kind.description}}},
                       {"defaultConfiguration", {{"level", severity_name(kind.severity)}}}});
    }
    // Json keeps members in the order written, which puts results after the tool with its rules.
    // The search from the end below relies on that, as a description in the rules might itself
    // hold a pair of brackets.
    const Json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                      {"version", "2.1.0"},
                      {"runs", Json::array({{{"tool",
                                              {{"driver",
                                                {{"name", "morvex-check"},
                                                 {"version", to_utf8(kProgramVersion)},
                                                 {"rules", rules}}}}},
                                             {"results", Json::array()}}})}};
    const std::string text = dump(log, 2);
    // The results are the run's last member: the last empty array.
    const std::size_t results = text.rfind("[]");
    // The empty array is cut out of both parts, its two characters skipped, so write_run_end must
    // write an array in its place, even when there are no results.
    return SarifFrame{text.substr(0, results), text.substr(results + 2)};
  }();
  return frame;
}

// Writes one object on one line. Members that do not apply are null and not left out, so a reader
// finds the same keys for each file.
void write_json_line(std::ostream& out, const FileCheck& check) {
  Json line;
  line["schema"] = kJsonSchema;
  line["file"] = check.file;
  line["download_path"] = to_utf8(check.download_path);
  line["verdict"] = verdict_name(check.verdict);
  line["outcome"] = verdict_name(check.outcome);
  // One stored reason serves two members: it is "reason" when the import ends silently and
  // "message" when it is refused. Under any other outcome both are null.
  line["reason"] = json_text(check.reason, check.outcome == Verdict::ends_silently);
  line["message"] = json_text(check.reason, check.outcome == Verdict::refused);
  line["reuses"] = json_text(check.reused_part, check.outcome == Verdict::reuses);
  if (check.update) {
    line["update"] = {{"version", to_utf8(check.update->version)},
                      {"address", to_utf8(check.update->address)},
                      {"address_opened", check.update->address_opened}};
    line["after_later"] = verdict_name(check.outcome);
  } else {
    line["update"] = nullptr;
    line["after_later"] = nullptr;
  }
  line["type_code"] = json_text(check.type_code, check.product_read);
  line["order_code"] = json_text(check.order_code, check.product_read);
  line["template_name"] = json_text(check.template_name, check.product_read);
  line["template_path"] = json_text(check.template_path, check.named);
  line["template_found"] = check.named ? Json(check.template_found) : Json(nullptr);
  line["new_part_path"] = json_text(check.new_part_path, check.named);
  // The part after the last backslash: C:\parts\a.prt gives a.prt. Without a backslash rfind
  // returns npos, which wraps to 0 when 1 is added, and the whole path is the name.
  line["part_file_name"] =
      json_text(check.new_part_path.substr(check.new_part_path.rfind(u'\\') + 1), check.named);
  line["instance_name"] = json_text(check.instance_name, check.named);
  Json folders = Json::array();
  for (const std::u16string& folder : check.folders_created) folders.push_back(to_utf8(folder));
  line["folders_created"] = folders;
  // The head as one object, the arrays after it one element at a time, so
  // that a file of many lines is never held as one JSON tree.
  std::string head = dump(line);
  head.pop_back();  // its closing brace: it always holds "file"
  out << head;
  // Decided by the outcome, so a file that asks to update but imports after Later has its arrays.
  // Null in the other branch means that no import took place, unlike an empty array.
  if (check.outcome == Verdict::imports) {
    write_runs(out, "expressions", check.expressions, sent_alike,
               [](const SentExpression& first, const SentExpression& last, std::size_t count) {
                 Json json{{"line", first.line},
                           {"text", to_utf8(first.text)},
                           {"sent", json_of(first.sent())}};
                 // A count of 1 is not written: an element without "count" stands for a single
                 // expression, one with it for the whole run from "line" to "last_line".
                 if (count > 1) {
                   json["count"] = count;
                   json["last_line"] = last.line;
                 }
                 return json;
               });
    write_runs(
        out, "attributes", check.attributes, next_alike,
        [](const ReceivedAttribute& first, const ReceivedAttribute& last, std::size_t count) {
          Json json{{"title", json_of(first.title)},
                    {"type", first.integer ? "integer" : "text"},
                    {"value", first.integer ? Json(first.number) : json_of(first.text)},
                    {"refused", first.refused ? Json(to_utf8(*first.refused)) : Json()}};
          if (count > 1) {
            json["count"] = count;
            json["last_title"] = json_of(last.title);
          }
          return json;
        });
    write_array(out, "messages", check.messages,
                [](const Received& message) { return json_of(message); });
  } else {
    out << R"(,"expressions":null,"attributes":null,"messages":null)";
  }
  write_array(out, "findings", check.findings, [](const Finding& finding) {
    // Findings use 0 for no line or no column; that becomes null here, so that a reader does not
    // take it for a position.
    Json json{{"line", finding.line ? Json(finding.line) : Json()},
              {"column", finding.column ? Json(finding.column) : Json()},
              {"kind", finding_kind(finding.kind).id},
              {"severity", severity_name(finding.severity())},
              {"text", to_utf8(finding.reported_text())}};
    // A finding on several lines: how many, and the first of them.
    if (finding.count > 1) {
      json["count"] = finding.count;
      json["lines"] = finding.lines;
    }
    return json;
  });
  // Closes the object whose own brace was taken off the head above.
  out << "}\n";
}

Json tally_json(const RunTally& tally, const std::vector<CatalogueFinding>& catalogue) {
  // Started as an object on purpose: a default Json is null, and a tally without entries would
  // then be written as null instead of {}. The findings start as an array for the same reason.
  Json verdicts = Json::object();
  for (std::size_t i = 0; i < tally.verdicts.size(); ++i) {
    // A place in the tally is the number of its enumerator, so the arrays must have one place for
    // each, in the order declared. Verdicts that did not occur are written with 0.
    verdicts[verdict_name(static_cast<Verdict>(i))] = tally.verdicts[i];
  }
  Json severities = Json::object();
  for (std::size_t i = 0; i < tally.severities.size(); ++i) {
    severities[severity_name(static_cast<Severity>(i))] = tally.severities[i];
  }
  Json templates = Json::object();
  for (const auto& [name, counts] : tally.templates) {
    templates[name] = {{"files", counts.files},
                       {"not_importing", counts.not_importing},
                       {"with_errors", counts.with_errors}};
  }
  Json findings = Json::array();
  for (const CatalogueFinding& finding : catalogue) {
    findings.push_back({{"file", finding.file},
                        {"line", finding.line ? Json(finding.line) : Json()},
                        {"kind", finding_kind(finding.kind).id},
                        {"severity", severity_name(finding_kind(finding.kind).severity)},
                        {"text", finding.text}});
  }
  return Json{{"files", tally.files},     {"verdicts", verdicts},
              {"severities", severities}, {"kinds", Json(tally.kinds)},
              {"templates", templates},   {"catalogue_findings", findings}};
}

void write_text_end(std::ostream& out, const RunTally& tally,
                    const std::vector<CatalogueFinding>& catalogue, bool color) {
  if (!catalogue.empty()) {
    out << "catalogue:\n";
    for (const CatalogueFinding& finding : catalogue) {
      // Catalogue findings have a line but no column, hence the 0; their severity comes from the
      // table of kinds.
      out << "  " << severity_word(finding_kind(finding.kind).severity, color) << ": "
          << safe(finding.file) << ": " << place(finding.line, 0) << safe(finding.text) << " ["
          << finding.kind << "]\n";
    }
    out << "\n";
  }
  out << tally.files << (tally.files == 1 ? " file: " : " files: ");
  for (std::size_t i = 0; i < tally.verdicts.size(); ++i) {
    out << (i ? ", " : "") << tally.verdicts[i] << " " << verdict_name(static_cast<Verdict>(i));
  }
  out << "\n";
  const auto plural = [](std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
  };
  // Places 0, 1 and 2 are error, warning and note; these fixed places must follow the Severity
  // enumeration if its order changes.
  out << "findings: " << plural(tally.severities[0], "error") << ", "
      << plural(tally.severities[1], "warning") << ", " << plural(tally.severities[2], "note")
      << "\n";
  if (!tally.kinds.empty()) {
    out << "by kind:\n";
    // Walks the table and looks each kind up in the tally, so the lines come in the table's order
    // and kinds that were not found are passed over.
    for (const FindingKind& kind : finding_kinds()) {
      const auto found = tally.kinds.find(kind.id);
      if (found == tally.kinds.end()) continue;
      // The counts in one column; every kind's id is shorter.
      constexpr std::size_t kColumn = 22;
      const std::size_t id_length = std::char_traits<char>::length(kind.id);
      // An id of 10 characters gets 12 blanks, which puts its count in the same column as the
      // others. One of 22 or more would still get a single blank, where a plain subtraction could
      // wrap.
      out << "  " << kind.id << std::string(id_length < kColumn ? kColumn - id_length : 1, ' ')
          << found->second << " (" << severity_name(kind.severity) << ")\n";
    }
  }
  if (!tally.templates.empty()) {
    out << "by template:\n";
    for (const auto& [name, counts] : tally.templates) {
      // Files are also counted under an empty template name; it is shown as "(none)" here and
      // stays an empty key in the JSON summary.
      out << "  " << (name.empty() ? "(none)" : safe(name)) << ": " << plural(counts.files, "file")
          << ", " << counts.not_importing << " not importing, " << counts.with_errors
          << " with errors\n";
    }
  }
}

}  // namespace

// Names are matched exactly, in lower case; anything else gives nothing and is left to the caller
// to report.
std::optional<Format> format_named(const std::string& name) {
  if (name == "text") return Format::text;
  if (name == "gcc") return Format::gcc;
  if (name == "json") return Format::json;
  if (name == "sarif") return Format::sarif;
  if (name == "github") return Format::github;
  return std::nullopt;
}

// Text and JSON write something for each file, even one without findings. The other formats write
// only findings, so their report of a file may be empty.
void write_file_report(std::ostream& out, Format format, const FileCheck& check, bool color) {
  switch (format) {
    case Format::text:
      write_text_block(out, check, color);
      break;
    case Format::json:
      write_json_line(out, check);
      break;
    case Format::gcc:
      for (const Finding& finding : check.findings) {
        out << gcc_line(check.file, finding.line, finding.column, finding.severity(),
                        to_utf8(finding.reported_text()), finding.kind, color);
      }
      break;
    case Format::github:
      for (const Finding& finding : check.findings) {
        out << github_line(check.file, finding.line, finding.column, finding.severity(),
                           to_utf8(finding.reported_text()), finding.kind);
      }
      break;
    case Format::sarif: {
      // The results as the log holds them, one after the other.
      const char* separator = "";
      // No brackets are written, since one array holds the results of all files. Two findings come
      // out as result, separator, result, ready to be joined to the next file's in the same way.
      for (const Finding& finding : check.findings) {
        Json result = sarif_result(check.file, finding.line, finding.column, finding.kind,
                                   to_utf8(finding.reported_text()));
        // Findings gathered from several lines are one result at the first position, with the
        // number of occurrences beside it.
        if (finding.count > 1) result["occurrenceCount"] = finding.count;
        out << separator << sarif_result_text(result);
        separator = kSarifResultSeparator;
      }
      break;
    }
  }
}

CheckedFile checked_file(Format format, const FileCheck& check, bool color) {
  // The facts are taken from the check itself and not from the report, so they are the same in any
  // format. The report starts empty and is written in place through its stream.
  CheckedFile checked{FileFacts::of(check).to_json(), {}};
  write_file_report(checked.report.stream(), format, check, color);
  return checked;
}

std::string file_report(Format format, const FileCheck& check, bool color) {
  StringOutput out;
  write_file_report(out, format, check, color);
  return out.take();
}

// Called once, after the files' reports. Only SARIF uses file_reports, because its log can be put
// together only at the end; the other formats ignore them.
void write_run_end(std::ostream& out, Format format, const RunTally& tally,
                   const std::vector<CatalogueFinding>& catalogue,
                   const std::vector<std::string>& file_reports, bool color) {
  switch (format) {
    case Format::text:
      write_text_end(out, tally, catalogue, color);
      break;
    case Format::json:
      // The summary is a line of its own in the same stream; its "summary" member tells it from a
      // file's line, which has "file".
      out << dump(Json{{"schema", kJsonSchema}, {"summary", tally_json(tally, catalogue)}}) << "\n";
      break;
    case Format::gcc:
      for (const CatalogueFinding& finding : catalogue) {
        out << gcc_line(finding.file, finding.line, 0, finding_kind(finding.kind).severity,
                        finding.text, finding.kind, color);
      }
      break;
    case Format::github:
      for (const CatalogueFinding& finding : catalogue) {
        out << github_line(finding.file, finding.line, 0, finding_kind(finding.kind).severity,
                           finding.text, finding.kind);
      }
      break;
    case Format::sarif: {
      const SarifFrame& frame = sarif_frame();
      out << frame.head;
      bool any = false;
      const auto result = [&](const std::string& text) {
        // The first result opens the array and later ones are preceded by a comma. Reports holding
        // A and B, then nothing, then a catalogue finding C give one array of A, B and C.
        out << (any ? kSarifResultSeparator : kSarifResultsOpen) << text;
        any = true;
      };
      for (const std::string& report : file_reports) {
        // A file without findings left an empty fragment; passing it on would put two commas in a
        // row and break the log.
        if (!report.empty()) result(report);
      }
      for (const CatalogueFinding& finding : catalogue) {
        result(sarif_result_text(
            sarif_result(finding.file, finding.line, 0, finding.kind, finding.text)));
      }
      // With no result the array was never opened, so an empty one is written whole between head
      // and tail.
      out << (any ? kSarifResultsClose : "[]") << frame.tail << "\n";
      break;
    }
  }
}

}  // namespace morvex::checker
