// The checker's reports of one file and the run's end, in every format,
// over outside text of every kind: the file's name (any bytes, as a disk
// may hold them), the download path, the order code and the other fields,
// the expressions and what the host received, attribute titles and values,
// messages, the findings' texts, the catalogue's findings, with control
// characters, lone surrogates, invalid UTF-8 and each format's own escapes.
// Checks that each output reads as its format says: text has one line for
// each thing it lists; gcc one line a finding, the file, its line and
// column, the severity, the text and the kind; github one workflow command
// a finding whose properties and message come back whole once unescaped, so
// that no text ends a command or adds a property; JSON one object a line,
// with the texts as given; SARIF one log with what the 2.1.0 schema
// requires. No raw control character reaches text, gcc or github (colours
// aside), nor U+007F and U+0080 to U+009F JSON or SARIF.
//
// Input: a byte of switches, a byte of counts, then the texts, separated by
// the two bytes FF FE. A text beginning with "u" is the rest in UTF-16LE
// (lone surrogates), with "l" the rest as Latin-1 (C1 controls), else
// UTF-8 as Windows decodes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "common/text.h"
#include "file_check.h"
#include "finding_kinds.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "report.h"

namespace morvex::fuzz {
namespace {

using checker::CatalogueFinding;
using checker::FileCheck;
using checker::Finding;
using checker::Format;
using Json = nlohmann::json;

std::vector<std::string_view> texts_of(std::string_view bytes) {
  std::vector<std::string_view> texts;
  while (true) {
    const std::size_t end = bytes.find("\xFF\xFE");
    texts.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return texts;
    bytes.remove_prefix(end + 2);
  }
}

std::u16string wide(std::string_view text) {
  if (!text.empty() && text[0] == 'u') return utf16le(text.substr(1));
  if (!text.empty() && text[0] == 'l') return latin1(text.substr(1));
  return utf8(text);
}

bool well_formed(std::string_view utf8_text) { return !first_utf8_break(utf8_text); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    FUZZ_CHECK(end != std::string::npos);  // every line ends in a line feed
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The output without its colours (ESC [ digits and ";" m).
std::string without_colours(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') {
      plain += text[i];
      continue;
    }
    std::size_t k = i + 1;
    FUZZ_CHECK(k < text.size() && text[k] == '[');
    ++k;
    while (k < text.size() && ((text[k] >= '0' && text[k] <= '9') || text[k] == ';')) ++k;
    FUZZ_CHECK(k < text.size() && text[k] == 'm');
    i = k;
  }
  return plain;
}

// Well-formed UTF-8 without a control character (C0, DEL, C1) but the
// line feeds that end its lines.
void check_no_raw_control(const std::string& text) {
  FUZZ_CHECK(well_formed(text));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    FUZZ_CHECK(byte == '\n' || (byte >= 0x20 && byte != 0x7F));
    if (byte == 0xC2 && i + 1 < text.size()) {
      FUZZ_CHECK(static_cast<unsigned char>(text[i + 1]) >= 0xA0);
    }
  }
}

// JSON output holds no U+007F nor C1 control raw.
void check_no_raw_c1(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    FUZZ_CHECK(byte != 0x7F);
    if (byte == 0xC2 && i + 1 < text.size()) {
      FUZZ_CHECK(static_cast<unsigned char>(text[i + 1]) >= 0xA0);
    }
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text as one reads it back from the text formats: each \xHH one byte.
std::string read_back(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
        hex_value(text[i + 2]) >= 0 && hex_value(text[i + 3]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Whether the written text reads back as the given one, where a C1 control
// (C2 80 to C2 9F, always a character of its own) is written as the byte of
// its code point, as a byte that is no UTF-8 is: nothing lost or added but
// the likeness of the escapes themselves.
bool reads_back_as(std::string_view written, std::string_view given) {
  std::string folded;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const auto next = i + 1 < given.size() ? static_cast<unsigned char>(given[i + 1]) : 0;
    if (static_cast<unsigned char>(given[i]) == 0xC2 && next >= 0x80 && next < 0xA0) continue;
    folded += given[i];
  }
  return read_back(written) == read_back(folded);
}

// Always a line and a column, as compilers write them: a finding of the
// whole file at 1:1, one of a line without a column at its column 1.
std::string place_of(std::size_t line, std::size_t column) {
  return ":" + std::to_string(line != 0 ? line : 1) + ":" +
         std::to_string(line != 0 && column != 0 ? column : 1);
}

// path:line:column: severity: text [kind]; the file, the text, the kind are
// found where some split puts them all.
void check_gcc_line(const std::string& line, const std::string& file, std::size_t at,
                    std::size_t column, checker::Kind kind, const std::string& text) {
  const std::string tail = " [" + std::string(checker::finding_kind(kind).id) + "]";
  FUZZ_CHECK(line.size() >= tail.size() &&
             line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
  const std::string body = line.substr(0, line.size() - tail.size());
  const std::string marker = place_of(at, column) + ": " +
                             checker::severity_name(checker::finding_kind(kind).severity) + ": ";
  bool found = false;
  for (std::size_t split = body.find(marker); !found && split != std::string::npos;
       split = body.find(marker, split + 1)) {
    found = reads_back_as(body.substr(0, split), file) &&
            reads_back_as(body.substr(split + marker.size()), text);
  }
  FUZZ_CHECK(found);
}

// GitHub's unescaping of a workflow command's data and properties.
std::string github_unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string_view code = text.substr(i + 1, 2);
      const char* decoded = code == "25"   ? "%"
                            : code == "0D" ? "\r"
                            : code == "0A" ? "\n"
                            : code == "3A" ? ":"
                            : code == "2C" ? ","
                                           : nullptr;
      if (decoded != nullptr) {
        plain += decoded;
        i += 2;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

// ::command file=F[,line=L[,col=C]],title=KIND::message, as the runner
// parses it: the properties end at the first "::", are split at ",", and
// each is unescaped.
void check_github_line(const std::string& line, const std::string& file, std::size_t at,
                       std::size_t column, checker::Kind kind, const std::string& text) {
  const checker::Severity severity = checker::finding_kind(kind).severity;
  const std::string command =
      severity == checker::Severity::note ? "notice" : checker::severity_name(severity);
  const std::string start = "::" + command + " ";
  FUZZ_CHECK(line.compare(0, start.size(), start) == 0);
  const std::size_t end = line.find("::", start.size());
  FUZZ_CHECK(end != std::string::npos);
  std::vector<std::string> properties;
  const std::string all = line.substr(start.size(), end - start.size());
  for (std::size_t from = 0;;) {
    const std::size_t comma = all.find(',', from);
    properties.push_back(github_unescaped(all.substr(from, comma - from)));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::vector<std::string> expected = {"file="};
  if (at != 0) expected.push_back("line=" + std::to_string(at));
  if (at != 0 && column != 0) expected.push_back("col=" + std::to_string(column));
  expected.push_back("title=" + std::string(checker::finding_kind(kind).id));
  FUZZ_CHECK(properties.size() == expected.size());
  FUZZ_CHECK(properties[0].compare(0, 5, "file=") == 0 &&
             reads_back_as(properties[0].substr(5), file));
  for (std::size_t k = 1; k < expected.size(); ++k) FUZZ_CHECK(properties[k] == expected[k]);
  FUZZ_CHECK(reads_back_as(github_unescaped(line.substr(end + 2)), text));
}

bool is_uri_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// A URI reference: its characters, and each "%" before two hex digits.
void check_uri(const std::string& uri) {
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%') {
      FUZZ_CHECK(i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 && hex_value(uri[i + 2]) >= 0);
      i += 2;
    } else {
      FUZZ_CHECK(is_uri_character(uri[i]));
    }
  }
}

bool is_positive_integer(const Json& value) {
  return value.is_number_integer() && value.get<long long>() >= 1;
}

// What SARIF 2.1.0 requires of each result, and that it names one of the
// rules (their ids, in the log's order).
void check_sarif_results(const Json& results, const std::vector<Json>& rule_ids,
                         std::size_t results_expected) {
  FUZZ_CHECK(results.is_array());
  FUZZ_CHECK(results.size() == results_expected);
  for (const Json& result : results) {
    FUZZ_CHECK(result.contains("message") && result["message"].contains("text") &&
               result["message"]["text"].is_string());
    FUZZ_CHECK(result["ruleId"].is_string());
    const std::string level = result.value("level", "");
    FUZZ_CHECK(level == "error" || level == "warning" || level == "note" || level == "none");
    const Json& index = result["ruleIndex"];
    FUZZ_CHECK(index.is_number_unsigned() && index.get<std::size_t>() < rule_ids.size() &&
               rule_ids[index.get<std::size_t>()] == result["ruleId"]);
    FUZZ_CHECK(result["locations"].is_array());
    for (const Json& location : result["locations"]) {
      const Json& physical = location["physicalLocation"];
      FUZZ_CHECK(physical["artifactLocation"]["uri"].is_string());
      check_uri(physical["artifactLocation"]["uri"].get<std::string>());
      if (!physical.contains("region")) continue;
      FUZZ_CHECK(is_positive_integer(physical["region"]["startLine"]));
      if (physical["region"].contains("startColumn")) {
        FUZZ_CHECK(is_positive_integer(physical["region"]["startColumn"]));
      }
    }
  }
}

// A log checked whole: the text before its results array and after it, and
// the ids of its rules. A later log with the same text around its results
// is the same log but for them: only they need reading and checking.
struct SarifFrame {
  std::string head;
  std::string tail;
  std::vector<Json> rule_ids;
};

// The text around the results of a log whose results are the given ones,
// where the log is written so that its results are one stretch between
// "\"results\": " and some closing bracket.
std::optional<SarifFrame> frame_of(const std::string& output, const Json& results,
                                   std::vector<Json> rule_ids) {
  const std::string key = "\"results\": ";
  const std::size_t start = output.find(key);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t from = start + key.size();
  for (std::size_t close = output.rfind(']'); close != std::string::npos && close >= from;
       close = close == 0 ? std::string::npos : output.rfind(']', close - 1)) {
    if (Json::parse(output.substr(from, close + 1 - from), nullptr, false) == results) {
      return SarifFrame{output.substr(0, from), output.substr(close + 1), std::move(rule_ids)};
    }
  }
  return std::nullopt;
}

// The SARIF log: JSON with what SARIF 2.1.0 requires of the log, and the
// results checked as above; no raw U+007F nor C1 control in it. The first
// log a process sees is read whole, as is any whose frame differs from it.
void check_sarif(const std::string& output, std::size_t results_expected) {
  static std::optional<SarifFrame> seen;
  if (seen && output.size() >= seen->head.size() + seen->tail.size() &&
      output.compare(0, seen->head.size(), seen->head) == 0 &&
      output.compare(output.size() - seen->tail.size(), seen->tail.size(), seen->tail) == 0) {
    const std::string results =
        output.substr(seen->head.size(), output.size() - seen->head.size() - seen->tail.size());
    check_no_raw_c1(results);
    check_sarif_results(Json::parse(results, nullptr, false), seen->rule_ids, results_expected);
    return;
  }
  check_no_raw_c1(output);
  const Json log = Json::parse(output, nullptr, false);
  FUZZ_CHECK(log.is_object() && log.value("version", "") == "2.1.0");
  FUZZ_CHECK(log.contains("runs") && log["runs"].is_array() && log["runs"].size() == 1);
  const Json& run = log["runs"][0];
  FUZZ_CHECK(run.contains("tool") && run["tool"].contains("driver"));
  const Json& driver = run["tool"]["driver"];
  FUZZ_CHECK(driver.contains("name") && driver["name"].is_string());
  const Json& rules = driver["rules"];
  FUZZ_CHECK(rules.is_array());
  std::vector<Json> rule_ids;
  for (const Json& rule : rules) {
    FUZZ_CHECK(rule.contains("id") && rule["id"].is_string());
    rule_ids.push_back(rule["id"]);
  }
  FUZZ_CHECK(run.contains("results"));
  check_sarif_results(run["results"], rule_ids, results_expected);
  seen = frame_of(output, run["results"], std::move(rule_ids));
}

struct Input {
  FileCheck check;
  std::vector<CatalogueFinding> catalogue;
  bool color = false;
};

Input input_of(std::string_view bytes) {
  const auto byte_at = [&bytes](std::size_t k) -> unsigned {
    return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
  };
  const unsigned switches = byte_at(0);
  const unsigned counts = byte_at(1);
  const std::vector<std::string_view> texts =
      texts_of(bytes.substr(std::min<std::size_t>(2, bytes.size())));
  const auto text = [&texts](std::size_t k) {
    return k < texts.size() ? texts[k] : std::string_view();
  };
  const auto wide_text = [&text](std::size_t k) { return wide(text(k)); };

  Input input;
  FileCheck& check = input.check;
  input.color = switches & 1;
  check.file = std::string(text(0));
  check.download_path = wide_text(1);
  check.verdict = static_cast<checker::Verdict>((switches >> 1) % 5);
  check.outcome = static_cast<checker::Verdict>((switches >> 4) % 5);
  check.reason = wide_text(2);
  check.reused_part = wide_text(3);
  check.product_read = switches & 0x80;
  check.type_code = wide_text(4);
  check.order_code = wide_text(5);
  check.template_name = wide_text(6);
  check.named = counts & 1;
  check.template_path = wide_text(7);
  check.template_found = counts & 2;
  check.new_part_path = wide_text(8);
  check.instance_name = wide_text(9);
  if (counts & 4)
    check.update = checker::UpdateOffer{wide_text(10), wide_text(11), (counts & 8) != 0};
  const std::size_t items = (counts >> 4) % 4;
  for (std::size_t k = 0; k < items; ++k) {
    checker::SentExpression expression{static_cast<std::uint32_t>(k + 1), wide_text(12), nullptr};
    if (k % 2 == 1) {
      expression.other_sent = std::make_shared<const checker::Received>(
          k == 1 ? checker::Received(wide_text(13)) : checker::Received());
    }
    check.expressions.push_back(std::move(expression));
    checker::ReceivedAttribute attribute;
    attribute.title = wide_text(14);
    attribute.integer = k == 2;
    attribute.text = k == 3 ? checker::Received() : checker::Received(wide_text(15));
    attribute.number = -static_cast<int>(k);
    if (k == 1) attribute.refused = wide_text(15);
    check.attributes.push_back(std::move(attribute));
    check.messages.push_back(k == 2 ? checker::Received() : checker::Received(wide_text(16)));
    check.folders_created.push_back(wide_text(17));
  }
  const std::vector<checker::FindingKind>& kinds = checker::finding_kinds();
  const std::size_t findings = (counts >> 6) + (switches & 0x40 ? 3 : 0);
  for (std::size_t k = 0; k < findings; ++k) {
    const unsigned shape = byte_at(2 + k);
    Finding finding;
    // No line (the whole file), a small one, or one past what 32 bits hold.
    finding.line = shape % 3 == 0 ? 0 : shape % 3 == 1 ? 1 + k : std::size_t{1} << 33;
    finding.column = shape & 8 ? (shape >> 4) + 1 : 0;
    finding.kind = kinds[(shape + k * 7) % kinds.size()].kind;
    finding.text = wide_text(18 + k % 2);
    check.findings.push_back(std::move(finding));
  }
  for (std::size_t k = 0; k < (switches >> 6) % 3; ++k) {
    input.catalogue.push_back({std::string(text(20 + k)), k == 0 ? 0 : 7 * k,
                               kinds[(counts + k) % kinds.size()].kind, std::string(text(22))});
  }
  return input;
}

// The lines text gives the expressions: a run of more than two sent alike
// takes two, its first and a count.
std::size_t expression_lines(const FileCheck& check) {
  std::size_t lines = 0;
  std::size_t run = 0;
  checker::Received last;
  for (const checker::SentExpression& expression : check.expressions) {
    checker::Received sent = expression.sent();
    if (run > 0 && sent == last) {
      if (++run <= 2) ++lines;
      continue;
    }
    run = 1;
    ++lines;
    last = std::move(sent);
  }
  return lines;
}

void check_text(const Input& input, const std::string& report, const std::string& end) {
  const FileCheck& check = input.check;
  const std::string plain = without_colours(report);
  check_no_raw_control(plain);
  const std::string plain_end = without_colours(end);
  check_no_raw_control(plain_end);
  // A line for the verdict, each field and each thing listed, a blank one.
  std::size_t expected = 2 + check.findings.size() + check.folders_created.size() +
                         expression_lines(check) + check.attributes.size() + check.messages.size();
  if (check.update) expected += 2;
  if (check.product_read) expected += 3;
  if (check.named) expected += 3;
  const std::vector<std::string> lines = lines_of(plain);
  FUZZ_CHECK(lines.size() == expected);
  FUZZ_CHECK(lines.back().empty());
  FUZZ_CHECK(!lines_of(plain_end).empty());  // the summary, in whole lines
}

void check_gcc(const Input& input, const std::string& report, const std::string& end) {
  const FileCheck& check = input.check;
  const std::string plain = without_colours(report);
  const std::string plain_end = without_colours(end);
  check_no_raw_control(plain);
  check_no_raw_control(plain_end);
  const std::vector<std::string> lines = lines_of(plain);
  FUZZ_CHECK(lines.size() == check.findings.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Finding& finding = check.findings[k];
    check_gcc_line(lines[k], check.file, finding.line, finding.column, finding.kind,
                   to_utf8(finding.reported_text()));
  }
  const std::vector<std::string> end_lines = lines_of(plain_end);
  FUZZ_CHECK(end_lines.size() == input.catalogue.size());
  for (std::size_t k = 0; k < end_lines.size(); ++k) {
    const CatalogueFinding& finding = input.catalogue[k];
    check_gcc_line(end_lines[k], finding.file, finding.line, 0, finding.kind, finding.text);
  }
}

void check_github(const Input& input, const std::string& report, const std::string& end) {
  const FileCheck& check = input.check;
  check_no_raw_control(report);
  check_no_raw_control(end);
  const std::vector<std::string> lines = lines_of(report);
  FUZZ_CHECK(lines.size() == check.findings.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Finding& finding = check.findings[k];
    check_github_line(lines[k], check.file, finding.line, finding.column, finding.kind,
                      to_utf8(finding.reported_text()));
  }
  const std::vector<std::string> end_lines = lines_of(end);
  FUZZ_CHECK(end_lines.size() == input.catalogue.size());
  for (std::size_t k = 0; k < end_lines.size(); ++k) {
    const CatalogueFinding& finding = input.catalogue[k];
    check_github_line(end_lines[k], finding.file, finding.line, 0, finding.kind, finding.text);
  }
}

// A JSON string holds the text as given, where the text is well-formed.
void check_json_text(const Json& value, const std::string& given) {
  FUZZ_CHECK(value.is_string());
  if (well_formed(given)) FUZZ_CHECK(value.get<std::string>() == given);
}

void check_json(const Input& input, const std::string& report, const std::string& end) {
  const FileCheck& check = input.check;
  check_no_raw_c1(report);
  check_no_raw_c1(end);
  const std::vector<std::string> lines = lines_of(report);
  FUZZ_CHECK(lines.size() == 1);
  const Json line = Json::parse(lines[0], nullptr, false);
  FUZZ_CHECK(line.is_object());
  check_json_text(line["file"], check.file);
  check_json_text(line["download_path"], to_utf8(check.download_path));
  FUZZ_CHECK(line["findings"].is_array() && line["findings"].size() == check.findings.size());
  for (std::size_t k = 0; k < check.findings.size(); ++k) {
    const Json& finding = line["findings"][k];
    check_json_text(finding["text"], to_utf8(check.findings[k].reported_text()));
    FUZZ_CHECK(finding["kind"] == checker::finding_kind(check.findings[k].kind).id);
    FUZZ_CHECK(check.findings[k].line == 0 ? finding["line"].is_null()
                                           : finding["line"] == check.findings[k].line);
  }
  if (check.outcome == checker::Verdict::imports) {
    // A run alike is one element with its count: counted out, the elements
    // are the expressions sent, in order, from their lines.
    std::vector<std::uint32_t> sent_lines;
    for (const checker::SentExpression& expression : check.expressions) {
      sent_lines.push_back(expression.line);
    }
    std::size_t at = 0;
    for (const Json& expression : line["expressions"]) {
      const std::size_t count = expression.value("count", std::size_t{1});
      FUZZ_CHECK(count >= 1 && at + count <= sent_lines.size());
      FUZZ_CHECK(expression["line"] == sent_lines[at]);
      if (count > 1) FUZZ_CHECK(expression["last_line"] == sent_lines[at + count - 1]);
      at += count;
    }
    FUZZ_CHECK(at == sent_lines.size());
    std::size_t attributes = 0;
    for (const Json& attribute : line["attributes"]) {
      attributes += attribute.value("count", std::size_t{1});
    }
    FUZZ_CHECK(attributes == check.attributes.size());
    FUZZ_CHECK(line["messages"].size() == check.messages.size());
  }
  const std::vector<std::string> end_lines = lines_of(end);
  FUZZ_CHECK(end_lines.size() == 1);
  const Json summary = Json::parse(end_lines[0], nullptr, false);
  FUZZ_CHECK(summary.is_object() && summary.contains("summary"));
  const Json& found = summary["summary"]["catalogue_findings"];
  FUZZ_CHECK(found.is_array() && found.size() == input.catalogue.size());
  for (std::size_t k = 0; k < input.catalogue.size(); ++k) {
    check_json_text(found[k]["file"], input.catalogue[k].file);
    check_json_text(found[k]["text"], input.catalogue[k].text);
  }
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  const Input input = input_of(as_text(data, size));
  checker::RunTally tally;
  tally.add(checker::FileFacts::of(input.check));
  for (const checker::CatalogueFinding& finding : input.catalogue) tally.add(finding);
  for (const Format format :
       {Format::text, Format::gcc, Format::json, Format::sarif, Format::github}) {
    const std::string report = checker::file_report(format, input.check, input.color);
    std::ostringstream end;
    checker::write_run_end(end, format, tally, input.catalogue, {report}, input.color);
    const std::string end_text = end.str();
    switch (format) {
      case Format::text:
        check_text(input, report, end_text);
        break;
      case Format::gcc:
        check_gcc(input, report, end_text);
        break;
      case Format::github:
        check_github(input, report, end_text);
        break;
      case Format::json:
        check_json(input, report, end_text);
        break;
      case Format::sarif:
        check_sarif(end_text, input.check.findings.size() + input.catalogue.size());
        break;
    }
  }
  return 0;
}
