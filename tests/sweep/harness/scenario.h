// One import as the harness runs it: the files of a scratch folder (a work
// assembly, a catalogue with templates, a download file), the designer's
// answers, and what may disturb the import on the way.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_SCENARIO_H
#define MORVEX_TESTS_SWEEP_HARNESS_SCENARIO_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/run_import.h"
#include "platform/platform.h"

namespace morvex::hardening {

struct ScratchFile {
  std::string path;  // relative to the scratch folder
  std::string bytes;
};

// A second name for a file: a link at path (relative to the scratch
// folder) to target (relative to the link's folder), which need not exist
// yet. Two names of one file are what Windows makes of names that differ
// in letter case, of a short 8.3 name, or of a link.
struct ScratchLink {
  std::string path;
  std::string target;
};

enum class Disturbance {
  none,
  remove_after_dialog,         // the download file is deleted once it was chosen
  folder_after_dialog,         // ... and a folder of that name takes its place
  unreadable,                  // the download file cannot be opened for reading
  failing_read,                // its reads fail after the first bytes
  work_folder_missing,         // the work part's folder is gone when the import starts
  work_folder_parent_missing,  // ... and its parent too (not the scratch folder itself)
  work_folder_read_only        // nothing can be written into the work part's folder
};

struct Scenario {
  std::string name;
  std::vector<ScratchFile> files;
  std::vector<ScratchLink> links;
  std::string work_part = "mould/top.prt";
  // The assembly displayed, of which the work part is a component; nothing:
  // the work part is displayed.
  std::optional<std::string> display_part;
  std::string download_file = "catalogue/item.dat";
  // What the menu button asks for; with several files, the ones chosen
  // after download_file, in order.
  ImportKind kind = ImportKind::single;
  std::vector<std::string> more_download_files;
  // Answers after the file dialog's: the update prompt's and the question
  // whether to place more of an item already there, in order.
  std::vector<std::string> prompt_answers;
  // The point dialog's or the orientation dialog's, in order; for a
  // replacement, the selection dialog's first.
  std::vector<std::string> point_answers;
  // The part whose instances a replacement replaces (relative to the
  // scratch folder).
  std::string replaced_part;
  int code_page = 1252;
  // The local time the import reads: names are known before the import.
  LocalTime now{2026, 1, 7, 9, 30, 5, 0};
  // Room left on the disk for the host's part files; nothing: no limit.
  std::optional<std::uintmax_t> free_disk_space;
  Disturbance disturbance = Disturbance::none;
  // Files removed once the work part (and what it loads) is open, before
  // the import starts: loaded parts whose files went meanwhile.
  std::vector<std::string> removed_once_open;
  // The order list button: the file the save dialog is answered with
  // (relative to the scratch folder) and the list a clean run writes there.
  std::optional<std::string> order_list_file;
  std::string order_list_bytes;
  // The download file's format lets the import end without a word (no
  // product block, too few parameter lines).
  bool quiet_end_allowed = false;
};

// The stamp of the names made at that time: MMDDhhmmss.
std::string stamp_of(const LocalTime& now);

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

// A pin import from the sample catalogue: template_name and order_code as
// the download file gives them (its other lines those of an ejector pin),
// one point picked. template_file, when given, is one more copy of the
// pin's template part.
Scenario pin_import(const std::string& name, const std::string& template_name,
                    const std::string& order_code, const std::string& template_file = "");

// The full imports the sweep runs: a pin into an assembly with the prompt
// answered "later" and the first name taken; an assembly template into a
// plain part with a failed update; the update chosen with an address that
// is no web address; a template whose copy is named like the new part; the
// copy and the new part one file under two names; the work part's folder
// gone, to be made again; an item already in the assembly placed again,
// made anew and the import cancelled at the question. Then the imports of
// the two new buttons: a pin placed at two coordinate systems; three files
// at once, the update chosen for the second; a pin placed at a coordinate
// system in a turned plate, the work part inside the displayed mould; a pin
// an import made, placed three times, replaced by another; the same in the
// turned plate inside the displayed mould, by a part already there. Last,
// the order list of a mould that holds a plate of pins twice, saved under
// the name offered.
std::vector<Scenario> sweep_scenarios();

}  // namespace morvex::hardening

#endif
