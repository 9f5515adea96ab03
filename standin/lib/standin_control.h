// Control of the stand-in host from outside the plug-in: morvex-host and the
// tests set the session up, inject faults and look at what the plug-in left.
// The plug-in itself never sees this header; it only makes the host calls.
//
// Paths here are UTF-8, native or in Windows form ("Z:\home\me\top.prt").
#ifndef MORVEX_STANDIN_CONTROL_H
#define MORVEX_STANDIN_CONTROL_H

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32) && defined(MORVEX_BUILDING_STANDIN)
#define MORVEX_STANDIN_API __declspec(dllexport)
#elif defined(_WIN32)
#define MORVEX_STANDIN_API __declspec(dllimport)
#else
#define MORVEX_STANDIN_API __attribute__((visibility("default")))
#endif

namespace morvex::standin {

// Forgets everything: parts, counters, fail rules, the journal and its
// sink, a clone
// operation, the answer source; reads MORVEX_CODEPAGE again. Host memory
// still held by nobody is released.
MORVEX_STANDIN_API void reset();

// Opens a part file (and the parts its components name) and makes it the
// displayed and work part. Answers an error text, or nothing on success.
MORVEX_STANDIN_API std::optional<std::string> open_work_part(const std::string& path);

// Opens the part file `display` (and the parts its components name) and
// displays it, then makes the part file `work` the work part as NX's
// set-work-part does: the displayed part itself or, at any depth, the first
// component of the displayed part that names it. Answers an error text, or
// nothing on success.
MORVEX_STANDIN_API std::optional<std::string> open_display_and_work_part(const std::string& display,
                                                                         const std::string& work);

// Saves the work part to its file. Answers an error text, or nothing.
MORVEX_STANDIN_API std::optional<std::string> save_work_part();

// Every host call from now on is written to this file as one JSON object a
// line; an empty path stops the journal. Answers why it cannot be opened
// (the system's reason), or nothing.
MORVEX_STANDIN_API std::optional<std::string> set_journal_file(const std::string& path);

// Every call of one of these names from now on is handed to the sink as the
// object its journal line holds, in memory, as it ends; the other calls
// keep nothing for it. An empty sink stops it. The file journal, when open,
// still gets every call.
using JournalSink = std::function<void(const nlohmann::ordered_json& entry)>;
MORVEX_STANDIN_API void set_journal_sink(std::vector<std::string> calls, JournalSink sink);

// "NAME" fails every call of that name, "NAME#K" only its K-th call
// (counted from 1 since the last reset). Answers why a rule cannot be
// honoured (malformed, a call the plug-in never makes, UF_free or
// UF_free_string_array, which never fail), or nothing.
MORVEX_STANDIN_API std::optional<std::string> add_fail_rule(const std::string& rule);

// Why the host's text cannot be converted as the setting asks (on Linux
// MORVEX_CODEPAGE names no code page, or one this system cannot convert),
// or nothing.
MORVEX_STANDIN_API std::optional<std::string> code_page_problem();

// The room left on the disk for the part files the host writes from now on
// (the clone's copies, saves), used up by each file written. A file that
// does not fit fails as on a full disk: nothing of it is written, what
// stood under its name stays, and the call reports the failure (a naming
// failure of the clone, a non-zero result of the save). Nothing: no limit,
// as after reset.
MORVEX_STANDIN_API void set_free_disk_space(std::optional<std::uintmax_t> bytes);

// Where the point dialog reads its answers: one line a call, without its
// line break; nothing at the end of input. The default reads stdin with C
// stdio, line by line, as the plug-in's console dialogs do.
using LineSource = std::function<std::optional<std::string>()>;
MORVEX_STANDIN_API void set_line_source(LineSource source);

// Entries that stand on the disk beside those the stand-in finds there, as
// another writer's would: the clone takes a copy's name for taken when the
// test answers true for its native path (UTF-8, in the spelling the disk
// lookup gave). An empty test: none, as after reset.
using TakenElsewhere = std::function<bool(const std::string& native_path)>;
MORVEX_STANDIN_API void set_taken_elsewhere(TakenElsewhere test);

// Edit > Undo: takes the session back to the last visible undo mark (the
// loaded parts, their components and the work part as they were when it
// was set) and forgets that mark and every later one. Answers the mark's
// name, or nothing when there is no visible mark (nothing changes then).
MORVEX_STANDIN_API std::optional<std::string> undo_to_last_visible_mark();

// The names of the undo marks set and not undone, oldest first, visible or
// not.
struct UndoMarkInfo {
  std::string name;
  bool visible = true;
};
MORVEX_STANDIN_API std::vector<UndoMarkInfo> undo_marks();

struct AllocationCounts {
  int allocations = 0;       // arrays handed out in load-status and failure records
  int frees = 0;             // of those, released
  int unknown_frees = 0;     // UF_free or UF_free_string_array of a pointer never handed out
  int double_frees = 0;      // of a pointer already released
  int wrong_kind_frees = 0;  // a string array given to UF_free, or the other way round
  int count_mismatches = 0;  // UF_free_string_array with another count than handed out
  int unfreed = 0;           // handed out and still held
};
MORVEX_STANDIN_API AllocationCounts allocation_counts();

struct SessionCounts {
  int opened = 0;  // successful UF_initialize
  int closed = 0;  // successful UF_terminate
  int display_refreshes = 0;
};
MORVEX_STANDIN_API SessionCounts session_counts();

struct LoadedPart {
  unsigned tag = 0;
  std::string name;  // Windows form, as the host reports it
  std::string file;  // native path
  bool is_work_part = false;
  bool is_display_part = false;
};
MORVEX_STANDIN_API std::vector<LoadedPart> loaded_parts();

struct ComponentInfo {
  unsigned tag = 0;
  std::string instance_name;
  std::string part;  // the part file as the assembly names it
  std::array<double, 3> origin{};
  std::array<double, 9> orientation{};
  int layer = 0;
  std::optional<std::string> reference_set;
};
MORVEX_STANDIN_API std::vector<ComponentInfo> work_part_components();

struct PartExpression {
  std::string name;
  std::string formula;
  std::optional<double> value;  // from the last evaluation saved
};
struct PartFileSummary {
  std::vector<PartExpression> expressions;   // in the file's order
  std::vector<std::string> component_files;  // native paths
};
// What a part file at a native path holds, or why it cannot be read.
MORVEX_STANDIN_API std::optional<PartFileSummary> read_part_summary(const std::string& file,
                                                                    std::string* error = nullptr);

// The text of a part file to lie at `file` (a native path) that holds no
// expressions and no attributes, with a component at the origin for each
// part file (native paths) given: without any, the empty part file.
MORVEX_STANDIN_API std::string assembly_file_text(const std::string& file,
                                                  const std::vector<std::string>& component_files);

// Whether a part file's text, as the stand-in reads it, holds a text
// attribute of that title; false for a text it cannot read.
MORVEX_STANDIN_API bool part_text_has_text_attribute(const std::string& text,
                                                     const std::string& title);

// Why the last host call failed, as the call tells it: its error and, for
// a model update, each evaluation that failed; both empty when it did not
// fail or gave no reason. Kept until the next call begins.
struct CallRefusal {
  std::string error;
  std::vector<std::string> errors;
};
MORVEX_STANDIN_API CallRefusal last_call_refusal();

// The expression an edit "name=formula" changes, as UF_MODL_edit_exp takes
// the edit apart; nothing when it has no "=".
MORVEX_STANDIN_API std::optional<std::string> edited_expression_name(const std::string& edit);

}  // namespace morvex::standin

#endif
