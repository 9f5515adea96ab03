#include "report.h"

#include <nlohmann/json.hpp>

#include "common/text.h"

namespace morvex::checker {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kNoText = "(no text: the conversion to the code page failed)";

std::string shown(const Received& text) { return text ? to_utf8(*text) : kNoText; }

Json json_of(const Received& text) { return text ? Json(to_utf8(*text)) : Json(nullptr); }

std::string attribute_value(const ReceivedAttribute& attribute) {
  return attribute.integer ? std::to_string(attribute.number) : shown(attribute.text);
}

std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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

void field(std::ostream& out, const char* name, const std::string& value) {
  out << "  " << name << std::string(14 - std::char_traits<char>::length(name), ' ') << value
      << "\n";
}

// The verdict as the text tells it: "reuses" with the part reused.
std::string verdict_text(const FileCheck& check, Verdict verdict) {
  std::string text = verdict_name(verdict);
  if (verdict == Verdict::reuses) text += " " + to_utf8(check.reused_part);
  return text;
}

}  // namespace

void write_text_block(std::ostream& out, const FileCheck& check) {
  out << check.file << ": " << verdict_text(check, check.verdict);
  if (check.verdict != Verdict::asks_to_update && !check.reason.empty()) {
    out << ": " << to_utf8(check.reason);
  }
  out << "\n";
  if (check.update) {
    field(out, "update",
          "version " + to_utf8(check.update->version) + ", address " +
              to_utf8(check.update->address) +
              (check.update->address_opened ? " (\"Update\" opens it)"
                                            : " (\"Update\" does not open it)"));
    std::string later = verdict_text(check, check.outcome);
    if (!check.reason.empty()) later += ": " + to_utf8(check.reason);
    field(out, "after Later", later);
  }
  if (check.product_read) {
    field(out, "type code", to_utf8(check.type_code));
    field(out, "order code", to_utf8(check.order_code));
    field(out, "template", to_utf8(check.template_name));
  }
  if (check.named) {
    field(out, "template file",
          to_utf8(check.template_path) + (check.template_found ? " (found)" : " (not found)"));
    field(out, "new part", to_utf8(check.new_part_path));
    field(out, "instance", to_utf8(check.instance_name));
  }
  for (const std::u16string& folder : check.folders_created) {
    field(out, "new folder", to_utf8(folder));
  }
  const char* heading = "expressions";
  for (const SentExpression& expression : check.expressions) {
    field(out, heading, shown(expression.sent()));
    heading = "";
  }
  heading = "attributes";
  for (const ReceivedAttribute& attribute : check.attributes) {
    field(out, heading,
          shown(attribute.title) + (attribute.integer ? " (integer) = " : " = ") +
              attribute_value(attribute));
    heading = "";
  }
  heading = "messages";
  for (const Received& message : check.messages) {
    field(out, heading, shown(message));
    heading = "";
  }
  for (const Warning& warning : check.warnings) {
    out << "  warning: " << (warning.line ? "line " + std::to_string(warning.line) + ": " : "")
        << to_utf8(warning.text) << "\n";
  }
}

void write_json_line(std::ostream& out, const FileCheck& check) {
  Json line;
  line["file"] = check.file;
  line["download_path"] = to_utf8(check.download_path);
  line["verdict"] = verdict_name(check.verdict);
  if (check.update) {
    line["update"] = {{"version", to_utf8(check.update->version)},
                      {"address", to_utf8(check.update->address)},
                      {"address_opened", check.update->address_opened}};
    line["after_later"] = verdict_name(check.outcome);
  }
  if (check.outcome == Verdict::ends_silently) line["reason"] = to_utf8(check.reason);
  if (check.outcome == Verdict::refused) line["message"] = to_utf8(check.reason);
  if (check.outcome == Verdict::reuses) line["reuses"] = to_utf8(check.reused_part);
  if (check.product_read) {
    line["type_code"] = to_utf8(check.type_code);
    line["order_code"] = to_utf8(check.order_code);
    line["template_name"] = to_utf8(check.template_name);
  }
  if (check.named) {
    line["template_path"] = to_utf8(check.template_path);
    line["template_found"] = check.template_found;
    line["new_part_path"] = to_utf8(check.new_part_path);
    line["part_file_name"] =
        to_utf8(check.new_part_path.substr(check.new_part_path.rfind(u'\\') + 1));
    line["instance_name"] = to_utf8(check.instance_name);
    Json folders = Json::array();
    for (const std::u16string& folder : check.folders_created) folders.push_back(to_utf8(folder));
    line["folders_created"] = folders;
  }
  // The head as one object, the arrays after it one element at a time, so
  // that a file of many lines is never held as one JSON tree.
  std::string head = dump(line);
  head.pop_back();  // its closing brace: it always holds "file"
  out << head;
  if (check.outcome == Verdict::imports) {
    write_array(out, "expressions", check.expressions, [](const SentExpression& expression) {
      return Json{{"line", expression.line},
                  {"text", to_utf8(expression.text)},
                  {"sent", json_of(expression.sent())}};
    });
    write_array(out, "attributes", check.attributes, [](const ReceivedAttribute& attribute) {
      return Json{{"title", json_of(attribute.title)},
                  {"type", attribute.integer ? "integer" : "text"},
                  {"value", attribute.integer ? Json(attribute.number) : json_of(attribute.text)}};
    });
    write_array(out, "messages", check.messages,
                [](const Received& message) { return json_of(message); });
  }
  write_array(out, "warnings", check.warnings, [](const Warning& warning) {
    return Json{{"line", warning.line}, {"kind", warning.kind}, {"text", to_utf8(warning.text)}};
  });
  out << "}\n";
}

void write_summary(std::ostream& out, const VerdictCounts& counts) {
  std::size_t files = 0;
  for (std::size_t count : counts) files += count;
  out << files << (files == 1 ? " file: " : " files: ");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    out << (i ? ", " : "") << counts[i] << " " << verdict_name(static_cast<Verdict>(i));
  }
  out << "\n";
}

}  // namespace morvex::checker
