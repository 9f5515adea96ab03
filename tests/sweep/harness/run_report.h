// What one import run reports to the test, and how the child process that
// ran it hands the report over: one line per field, "key value", with line
// feeds and backslashes in the value escaped.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_RUN_REPORT_H
#define MORVEX_TESTS_SWEEP_HARNESS_RUN_REPORT_H

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace morvex::hardening {

struct RunReport {
  std::string failure;                  // why the run itself went wrong (a crash), or empty
  int checks = 0;                       // invariants checked
  std::vector<std::string> broken;      // the ones that did not hold, with details
  std::vector<std::string> calls;       // the host calls Morvex made, in order
  std::vector<std::string> file_calls;  // the platform's file calls, in order
  long allocations = 0;                 // Morvex's allocations counted
  bool fault_fired = false;             // the host fault or the memory fault took place
  std::vector<std::string> messages;    // uc1601 texts, as UTF-8
  std::vector<std::string> message_boxes;
  std::vector<std::string> saved_files;  // relative to the scratch folder
  std::vector<std::string> templates;    // the template parts cloned, without folder and extension
  // The text attributes of the first saved part, as its file holds them.
  std::map<std::string, std::string> saved_attributes;
  std::vector<std::string> opened_addresses;
  int prompts = 0;
  int instances_added = 0;
  std::string transcript;  // the console and the host's output

  bool clean() const { return failure.empty() && broken.empty(); }
  // Everything above, for a failure message.
  std::string describe() const;
};

void write_field(std::ostream& out, const std::string& key, const std::string& value);
// Fills the report's fields from the lines the child wrote.
void read_fields(const std::string& text, RunReport& report);

}  // namespace morvex::hardening

#endif
