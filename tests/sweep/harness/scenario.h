// One import as the harness runs it: the files of a scratch folder (a work
// assembly, a catalogue with templates, a download file), the designer's
// answers, and what may disturb the import on the way.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_SCENARIO_H
#define MORVEX_TESTS_SWEEP_HARNESS_SCENARIO_H

#include <cstddef>
#include <string>
#include <vector>

namespace morvex::hardening {

struct ScratchFile {
  std::string path;  // relative to the scratch folder
  std::string bytes;
};

enum class Disturbance {
  none,
  remove_after_dialog,        // the download file is deleted once it was chosen
  folder_after_dialog,        // ... and a folder of that name takes its place
  unreadable,                 // the download file cannot be opened for reading
  failing_read,               // its reads fail after the first bytes
  work_folder_missing,        // the work part's folder is gone when the import starts
  work_folder_parent_missing  // ... and its parent too (not the scratch folder itself)
};

struct Scenario {
  std::string name;
  std::vector<ScratchFile> files;
  std::string work_part = "mould/top.prt";
  std::string download_file = "catalogue/item.dat";
  // Answers after the file dialog's: the update prompt's, in order.
  std::vector<std::string> prompt_answers;
  std::vector<std::string> point_answers;
  // The template's file name without folder: its copy is named after it.
  std::string template_base = "PIN";
  int code_page = 1252;
  Disturbance disturbance = Disturbance::none;
};

// The sample work assembly and catalogue, shared by every scenario.
std::vector<ScratchFile> sample_parts();

// A download file in the catalogue's format. parameter_lines are the lines
// after the template name (expression lines, reserved lines, tail fields).
std::string download_file(const std::string& version, const std::string& update_url,
                          const std::string& type_code, const std::string& order_code,
                          const std::string& template_name,
                          const std::vector<std::string>& parameter_lines);

// Expression lines followed by the two reserved lines and the seven tail
// fields of an ejector pin.
std::vector<std::string> pin_parameters(const std::vector<std::string>& expression_lines);

// The full imports the sweep runs: a pin into an assembly with the prompt
// answered "later", an assembly template into a plain part with a failed
// update, and the update chosen with an address that is no web address.
std::vector<Scenario> sweep_scenarios();

}  // namespace morvex::hardening

#endif
