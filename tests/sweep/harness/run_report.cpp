/*
 * Carries a run's report from one process to another as lines of text, and turns it into a message
 * for a failed test. write_field escapes a value so that it fills exactly one line; read_fields
 * splits such lines at the first blank and undoes the escaping. A new field needs the same key on
 * the writing side and in read_fields, which passes over keys it does not know.
 */
#include "run_report.h"

#include <cstdlib>
#include <sstream>

namespace morvex::hardening {
namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// Undoes escaped() in one pass from the left, so a doubled backslash is used up before the letter
// after it is looked at: C:\\new becomes C:\new, with no line feed in it. A lone backslash at the
// end is kept.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void write_field(std::ostream& out, const std::string& key, const std::string& value) {
  out << key << ' ' << escaped(value) << '\n';
}

void read_fields(const std::string& text, RunReport& report) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    // Without this case a line with no blank would become its own value, as npos + 1 wraps round
    // to 0.
    const std::string value = blank == std::string::npos ? "" : unescaped(line.substr(blank + 1));
    if (key == "failure") report.failure = value;
    if (key == "allocations") report.allocations = std::atol(value.c_str());
    if (key == "fired") report.fault_fired = value == "1";
    if (key == "checks") report.checks = std::atoi(value.c_str());
    // Keys that may come many times append in the order of the lines; for a single field the last
    // line wins.
    if (key == "broken") report.broken.push_back(value);
    if (key == "call") report.calls.push_back(value);
    if (key == "template") report.templates.push_back(value);
    if (key == "file_call") report.file_calls.push_back(value);
    if (key == "message") report.messages.push_back(value);
    if (key == "box") report.message_boxes.push_back(value);
    if (key == "address") report.opened_addresses.push_back(value);
    if (key == "saved") report.saved_files.push_back(value);
    if (key == "attribute") {
      // Splits at the first tab, so the text may hold tabs but the title may not.
      const std::size_t tab = value.find('\t');
      report.saved_attributes[value.substr(0, tab)] =
          tab == std::string::npos ? "" : value.substr(tab + 1);
    }
    if (key == "prompts") report.prompts = std::atoi(value.c_str());
    if (key == "instances") report.instances_added = std::atoi(value.c_str());
  }
}

std::string RunReport::describe() const {
  std::ostringstream out;
  if (!failure.empty()) out << "run failed: " << failure << "\n";
  for (const std::string& b : broken) out << "broken: " << b << "\n";
  out << checks << " checks; calls:";
  for (const std::string& call : calls) out << " " << call;
  out << "\nfile calls:";
  for (const std::string& call : file_calls) out << " " << call;
  out << "\nmessages:";
  for (const std::string& m : messages) out << " [" << m << "]";
  out << "\ntranscript (end):\n"
      << (transcript.size() > 4000 ? transcript.substr(transcript.size() - 4000) : transcript);
  return out.str();
}

}  // namespace morvex::hardening
