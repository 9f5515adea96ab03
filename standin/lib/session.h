// The host's one session: the parts it has loaded, the displayed and work
// part, and what it keeps for the tests (journal, fault rules, counters).
// The host is allowed global state; the plug-in is not.
#ifndef MORVEX_STANDIN_SESSION_H
#define MORVEX_STANDIN_SESSION_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clone_operation.h"
#include "disk_space.h"
#include "fault_rules.h"
#include "host_memory.h"
#include "journal.h"
#include "part.h"
#include "standin_control.h"

namespace morvex::standin {

// A file that could not be loaded, for a load-status record.
struct LoadFailure {
  std::string file;  // native, or the name as given when it has no place
  int status = 0;
};

// Status codes in load-status and naming-failure records, and results.
inline constexpr int kFileNotFound = 641001;
inline constexpr int kFileUnreadable = 641002;
inline constexpr int kNotInitialized = 1;
inline constexpr int kBadArgument = 2;
inline constexpr int kNoSuchObject = 3;
inline constexpr int kRefused = 4;
inline constexpr int kInjectedFailure = 9;
inline constexpr int kInternalError = 99;

// What an undo mark takes the session back to: the loaded parts with their
// contents, the indexes over them and the displayed and work part.
struct LoadedState;

// An undo mark as the session keeps it.
struct UndoMark {
  int id = 0;
  std::string name;
  bool visible = true;
  std::shared_ptr<const LoadedState> state;
};

// The most marks one invocation of a user function may set.
inline constexpr int kMostUndoMarks = 100;

class Session {
 public:
  static Session& instance();

  void reset();

  Tag new_tag() { return next_tag_++; }

  Part* find_part(Tag tag);
  Part* find_part_by_file(const std::string& native_file);
  // The loaded part whose file has that name_key, or null.
  Part* find_part_by_key(const std::string& file_key);
  // Loads a part file and, recursively, the part files its components name
  // (a component whose file is missing is noted and the load goes on).
  // Answers the part (already loaded or new), or null when the file itself
  // could not be loaded; failures collects what could not be loaded.
  Part* load(const std::string& native_file, std::vector<LoadFailure>& failures);
  void unload(Tag tag);
  // Gives a loaded part another file; the caller has made sure that no
  // other loaded part has that name.
  void rename(Part& part, const std::string& native_file);
  // Appends a component to a loaded part; answers it.
  Component& add_component(Part& part, Component component);
  // Takes a component out of the part that holds it; false when there is
  // no component of that tag.
  bool remove_component(Tag tag);
  // The root occurrence of a loaded part that has components, given on the
  // first request.
  Tag root_occurrence_of(Part& part);
  // Makes the part the displayed and the work part.
  void make_current(Tag tag) {
    work_part_ = display_part_ = tag;
    work_occurrence_.clear();
  }
  // Makes the part the work part as NX's set-work-part does: the displayed
  // part itself, or the first occurrence of the part among the displayed
  // part's components, depth first in their order. False (nothing changes)
  // when the part is neither.
  bool set_work_part(Tag tag);
  Tag work_part() const { return work_part_; }
  Tag display_part() const { return display_part_; }
  // The components from the displayed part down to the work part's
  // occurrence, each a component of the part of the one before; empty
  // while the work part is the displayed part.
  const std::vector<Tag>& work_occurrence() const { return work_occurrence_; }

  // The component of that tag and the part that holds it, or nulls.
  std::pair<Part*, Component*> find_component(Tag tag);
  // The part whose root occurrence this is, or null.
  Part* find_root_occurrence(Tag occurrence);
  // The occurrence of a component of the part that `parent` shows, below
  // `parent`: one level below a root occurrence it is the component's own
  // tag (as the component calls take it); deeper, a tag of its own, the
  // same each time it is asked for.
  Tag child_occurrence(Tag parent, Tag component);
  // The component an occurrence below a root occurrence stands for, or
  // null (a root occurrence, or one whose component has gone).
  Component* component_of_occurrence(Tag occurrence);
  // How many components of loaded parts other than `part` name its file.
  std::size_t references_to(const Part& part) const;

  // The loaded parts by tag. Parts come and go only through load and
  // unload, and their files and components change only through rename and
  // add_component, so that the indexes below stay right.
  std::map<Tag, Part>& parts() { return parts_; }

  // Sets a mark of the session as it is now; answers its id.
  int set_undo_mark(std::string name, bool visible);
  // Takes the session back to the mark and forgets it and every later
  // mark. False when there is no such mark.
  bool undo_to_mark(int id);
  const std::vector<UndoMark>& undo_marks() const { return undo_marks_; }
  // Marks set since the last UF_initialize, against kMostUndoMarks.
  int& marks_this_invocation() { return marks_this_invocation_; }

  HostMemory& memory() { return memory_; }
  Journal& journal() { return journal_; }
  FaultRules& faults() { return faults_; }
  CloneOperation& clone() { return clone_; }
  SessionCounts& counts() { return counts_; }
  int& open_sessions() { return open_sessions_; }
  LineSource& line_source() { return line_source_; }
  TakenElsewhere& taken_elsewhere() { return taken_elsewhere_; }
  DiskSpace& disk_space() { return disk_space_; }
  // Why the call being made, or the last one, failed.
  CallRefusal& last_refusal() { return last_refusal_; }

 private:
  Session();
  friend struct LoadedState;

  struct ComponentPlace {
    Tag part = 0;
    std::size_t position = 0;
  };

  std::map<Tag, Part> parts_;
  std::unordered_map<std::string, Tag> parts_by_key_;
  std::unordered_map<Tag, ComponentPlace> components_;
  std::unordered_map<Tag, Tag> parts_by_root_occurrence_;
  // Occurrences deeper than one level: each tag's component, and the tag
  // given for a component below a parent occurrence.
  std::unordered_map<Tag, Tag> components_by_occurrence_;
  std::map<std::pair<Tag, Tag>, Tag> occurrences_by_place_;
  // Components of loaded parts by the name_key of the file they name.
  std::unordered_map<std::string, std::size_t> references_;
  std::vector<UndoMark> undo_marks_;
  int next_mark_id_ = 1;
  int marks_this_invocation_ = 0;
  Tag next_tag_ = 1;
  Tag work_part_ = 0;
  Tag display_part_ = 0;
  std::vector<Tag> work_occurrence_;
  HostMemory memory_;
  Journal journal_;
  FaultRules faults_;
  CloneOperation clone_;
  SessionCounts counts_;
  int open_sessions_ = 0;
  CallRefusal last_refusal_;
  LineSource line_source_;
  TakenElsewhere taken_elsewhere_;
  DiskSpace disk_space_;
};

}  // namespace morvex::standin

#endif
