// What the harness sees of Morvex's host calls. Every raw NX Open call that
// Morvex makes is shown to the harness's observer (host_call_logger.h) on its
// way to the stand-in: it logs it, keeps the allocations of the host out of
// the memory faults, applies the failures the stand-in has no rule for, and
// notes at once anything that touches the work assembly.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_LOG_H
#define MORVEX_TESTS_SWEEP_HARNESS_HOST_CALL_LOG_H

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_identity.h"
#include "second_writer.h"

namespace morvex::hardening {

// One failure of one host call.
struct HostFault {
  enum class Way {
    none,
    // The stand-in's own failure for that call: a non-zero result, a tag of
    // 0, a failure count, a refused add, a failing point dialog.
    standin,
    // UF_PART_open answers 0 but opens nothing (tag 0).
    open_without_part,
    // UF_PART_open opens the part but answers non-zero, as for a warning.
    open_warns_with_part,
  };
  Way way = Way::none;
  std::string call;
  int occurrence = 0;  // from 1: the K-th call of that name

  std::string describe() const;
};

struct HostCallLog {
  // Set up before the run.
  HostFault fault;
  unsigned work_tag = 0;
  // The scratch folder, native: the clone may add files under it, and
  // nothing may be written anywhere else.
  std::string watched_root;
  int code_page = 1252;  // of the host's texts
  // Memory, once out, stays out: then not even a file can be removed on
  // this flavour, whose paths are converted on the heap.
  bool memory_stays_out = false;

  // Filled during the run.
  std::vector<std::string> calls;
  std::map<std::string, int> counts;
  std::optional<int> initialize_result;
  int terminate_calls = 0;
  bool fault_fired = false;
  std::vector<std::string> messages;     // uc1601, as UTF-8
  std::vector<std::string> saved_files;  // native paths written by a save
  // Each saved file as the save left it: which file, and its bytes' digest.
  std::map<std::string, std::pair<FileIdentity, std::size_t>> saved_as;
  std::vector<std::string> template_files;  // native, as added to a clone
  std::set<std::string> rename_targets;     // native, the names renames gave
  std::set<std::string> clone_written;      // native files the clone operation added
  std::vector<std::string> opened_files;    // native, as handed to UF_PART_open
  // The clone answered done (no failure count), and an open answered a
  // part without an error: only then can the import tell the clone's files.
  bool clone_done = false;
  bool copy_opened = false;
  bool allocation_failed = false;  // memory ran out on purpose during the run
  // Another writer in the folder, acting right before a chosen call.
  morvex::testing::SecondWriter second_writer;
  int instances_added = 0;
  std::vector<std::string> violations;  // touches of the work assembly
  // Writes aimed outside the scratch folder; the harness refused them.
  std::vector<std::string> outside_writes;
  std::optional<std::string> clone_directory;  // native, as last set
};

HostCallLog& host_call_log();
// Empties the log for a new run; keeps nothing.
void reset_host_call_log();

// The native path of a file name as the host receives it, or nothing when
// it names no place on this system.
std::optional<std::string> native_of_host_name(const char* host_name, int code_page);
// Whether a native path lies in the scratch folder.
bool inside_watched_root(const std::string& native);
// Whether nobody but root may write into the folder of a native path.
bool in_read_only_folder(const std::string& native);

// Makes the work part current again behind Morvex's back (through the
// stand-in's own calls, not logged), so that the checks can look at the
// assembly after the host refused to do so during the run.
void make_current_for_inspection(unsigned work_tag);

}  // namespace morvex::hardening

#endif
