/*
 * Turns lists of failures into the parallel arrays of the host's records: entry i of each array
 * belongs to failure i. Names pass through their reported form and then the host's code page, and
 * the arrays come from the session's memory.
 */
#include "load_status.h"

#include <string>

#include "code_page.h"
#include "path_mapping.h"

namespace morvex::standin {

void fill_load_status(UF_PART_load_status_t* status, const std::vector<LoadFailure>& failures) {
  // Without a record to hold them, no arrays are allocated.
  if (status == nullptr) return;
  HostMemory& memory = Session::instance().memory();
  std::vector<std::string> names;
  std::vector<int> codes;
  for (const LoadFailure& failure : failures) {
    names.push_back(host_from_utf8(reported_name_of(failure.file)));
    codes.push_back(failure.status);
  }
  // A flag, not a count: three failures give failed 1 and n_parts 3.
  status->failed = failures.empty() ? 0 : 1;
  status->n_parts = static_cast<int>(failures.size());
  status->file_names = memory.new_string_array(names);
  status->statuses = memory.new_int_array(codes);
}

void fill_naming_failures(UF_CLONE_naming_failures_t* record,
                          const std::vector<CloneFailure>& failures) {
  if (record == nullptr) return;
  HostMemory& memory = Session::instance().memory();
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<int> codes;
  for (const CloneFailure& failure : failures) {
    inputs.push_back(host_from_utf8(reported_name_of(failure.input)));
    outputs.push_back(host_from_utf8(reported_name_of(failure.output)));
    codes.push_back(failure.status);
  }
  record->n_failures = static_cast<int>(failures.size());
  record->statuses = memory.new_int_array(codes);
  record->input_names = memory.new_string_array(inputs);
  record->output_names = memory.new_string_array(outputs);
}

}  // namespace morvex::standin
