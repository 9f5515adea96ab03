/*
 * Keeps the loaded parts and the maps that lead to them from a tag, a file key, a component or an
 * occurrence. Methods that load, unload, add or remove keep components_ and references_ in step
 * with the component lists: the first holds each component's part and position, the second counts
 * the loaded components naming each file. Undo marks copy this state whole and put it back.
 */
#include "session.h"

#include <unordered_set>

#include "code_page.h"
#include "native/line_source.h"
#include "part_file.h"
#include "part_names.h"

namespace morvex::standin {
namespace {

template <typename Named>
NamePositions positions_of(const std::vector<Named>& items, std::string Named::*name) {
  NamePositions positions;
  positions.reserve(items.size());
  // emplace keeps the entry already there, so a name that occurs twice leads to its first
  // position, the one a scan from the front would find.
  for (std::size_t i = 0; i < items.size(); ++i) positions.emplace(items[i].*name, i);
  return positions;
}

}  // namespace

// What an undo mark brings back. The tag counter and the maps filled by child_occurrence are not
// in it, so undoing does not turn the tag counter back.
struct LoadedState {
  std::map<Tag, Part> parts;
  std::unordered_map<std::string, Tag> parts_by_key;
  std::unordered_map<Tag, Session::ComponentPlace> components;
  std::unordered_map<Tag, Tag> parts_by_root_occurrence;
  std::unordered_map<std::string, std::size_t> references;
  Tag work_part = 0;
  Tag display_part = 0;
  std::vector<Tag> work_occurrence;
};

int Session::set_undo_mark(std::string name, bool visible) {
  // Copies the maps by value, so that later changes to the parts do not reach the mark; the cost
  // grows with everything that is loaded.
  auto state = std::make_shared<LoadedState>(
      LoadedState{parts_, parts_by_key_, components_, parts_by_root_occurrence_, references_,
                  work_part_, display_part_, work_occurrence_});
  const int id = next_mark_id_++;
  undo_marks_.push_back(UndoMark{id, std::move(name), visible, std::move(state)});
  return id;
}

// Restores the state of a mark and drops that mark with all set after it: of marks 1, 2 and 3,
// undoing to 2 leaves only 1. An unknown id changes nothing. Pointers to parts or components
// obtained before the call must not be used after it.
bool Session::undo_to_mark(int id) {
  auto found = undo_marks_.begin();
  while (found != undo_marks_.end() && found->id != id) ++found;
  if (found == undo_marks_.end()) return false;
  const LoadedState& state = *found->state;
  parts_ = state.parts;
  parts_by_key_ = state.parts_by_key;
  components_ = state.components;
  parts_by_root_occurrence_ = state.parts_by_root_occurrence;
  references_ = state.references;
  work_part_ = state.work_part;
  display_part_ = state.display_part;
  work_occurrence_ = state.work_occurrence;
  undo_marks_.erase(found, undo_marks_.end());
  return true;
}

Session& Session::instance() {
  static Session session;
  return session;
}

Session::Session() : line_source_(read_stdin_line) {}

// Tags and mark ids start again at 1, so a tag held from before a reset may afterwards name
// something else.
void Session::reset() {
  parts_.clear();
  parts_by_key_.clear();
  components_.clear();
  parts_by_root_occurrence_.clear();
  components_by_occurrence_.clear();
  occurrences_by_place_.clear();
  references_.clear();
  undo_marks_.clear();
  next_mark_id_ = 1;
  marks_this_invocation_ = 0;
  next_tag_ = 1;
  work_part_ = display_part_ = 0;
  work_occurrence_.clear();
  memory_.release_all();
  memory_.clear_counts();
  journal_.close();
  faults_.clear();
  clone_.end();
  counts_ = SessionCounts{};
  open_sessions_ = 0;
  last_refusal_ = CallRefusal{};
  line_source_ = read_stdin_line;
  taken_elsewhere_ = nullptr;
  disk_space_.limit(std::nullopt);
  reload_code_page();
}

Part* Session::find_part(Tag tag) {
  const auto found = parts_.find(tag);
  return found == parts_.end() ? nullptr : &found->second;
}

Part* Session::find_part_by_file(const std::string& native_file) {
  return find_part_by_key(name_key(native_file));
}

Part* Session::find_part_by_key(const std::string& file_key) {
  const auto found = parts_by_key_.find(file_key);
  return found == parts_by_key_.end() ? nullptr : find_part(found->second);
}

// Answers a part already loaded without reading its file again; otherwise reads it and then,
// recursively, its components' files. A component file that cannot be read only adds to the
// failures and its assembly still loads, so the failures must be looked at even when the result is
// not null.
Part* Session::load(const std::string& native_file, std::vector<LoadFailure>& failures) {
  std::string key = name_key(native_file);
  if (Part* loaded = find_part_by_key(key)) return loaded;
  PartFileRead read = read_part_file(native_file);
  if (read.problem != ReadProblem::none) {
    failures.push_back(
        {native_file, read.problem == ReadProblem::missing ? kFileNotFound : kFileUnreadable});
    return nullptr;
  }
  Part part;
  part.tag = new_tag();
  part.file = native_file;
  part.file_key = std::move(key);
  part.content = std::move(read.content);
  part.expression_positions = positions_of(part.content.expressions, &Expression::name);
  part.attribute_positions = positions_of(part.content.attributes, &Attribute::title);
  const Tag tag = part.tag;
  // Copied out because the part is moved into parts_ before the recursion needs the names.
  std::vector<std::string> component_files;
  component_files.reserve(part.content.components.size());
  for (std::size_t i = 0; i < part.content.components.size(); ++i) {
    Component& component = part.content.components[i];
    component.tag = new_tag();
    components_[component.tag] = {tag, i};
    // Counted whether or not the component's file can be loaded afterwards.
    ++references_[name_key(component.file)];
    component_files.push_back(component.file);
  }
  parts_by_key_.emplace(part.file_key, tag);
  parts_.emplace(tag, std::move(part));
  // Loaded before its components, so that a component naming its own
  // assembly finds it loaded and the recursion ends.
  for (const std::string& file : component_files) load(file, failures);
  return find_part(tag);
}

// Removes this part alone; the parts its components name stay loaded.
void Session::unload(Tag tag) {
  const auto found = parts_.find(tag);
  if (found != parts_.end()) {
    const Part& part = found->second;
    for (const Component& component : part.content.components) {
      components_.erase(component.tag);
      const auto referenced = references_.find(name_key(component.file));
      if (referenced != references_.end() && --referenced->second == 0) {
        references_.erase(referenced);
      }
    }
    if (part.root_occurrence != 0) parts_by_root_occurrence_.erase(part.root_occurrence);
    parts_by_key_.erase(part.file_key);
    parts_.erase(found);
  }
  // Tested before the two tags are zeroed below, since both comparisons need their old values.
  if (work_part_ == tag || display_part_ == tag) work_occurrence_.clear();
  if (work_part_ == tag) work_part_ = 0;
  if (display_part_ == tag) display_part_ = 0;
}

namespace {

// The components leading from `part` down to the first occurrence of the
// part file `wanted` (a name_key), depth first in their order; false when
// there is none. `without` keeps the parts already found not to hold it, so
// that a sub-assembly used many times is searched once; `depth` stops an
// assembly that holds itself.
bool find_occurrence(Session& session, const Part& part, const std::string& wanted,
                     std::vector<Tag>& path, std::unordered_set<std::string>& without,
                     int depth = 0) {
  // The set alone would not end a cycle: a part enters it only after its whole search has failed,
  // so an assembly still being searched is not yet in it.
  if (depth > 64 || without.count(part.file_key) != 0) return false;
  for (const Component& component : part.content.components) {
    // Pushed before the test and popped only on a dead end, so a success leaves the whole route.
    // If A holds B and B holds C, searching A for C leaves B's tag in A, then C's tag in B.
    path.push_back(component.tag);
    if (name_key(component.file) == wanted) return true;
    const Part* child = session.find_part_by_file(component.file);
    if (child != nullptr && find_occurrence(session, *child, wanted, path, without, depth + 1)) {
      return true;
    }
    path.pop_back();
  }
  without.insert(part.file_key);
  return false;
}

}  // namespace

// Accepts the displayed part itself or a part found below it. The search fills a local path, so a
// refusal leaves the work part and its occurrence as they were.
bool Session::set_work_part(Tag tag) {
  const Part* part = find_part(tag);
  const Part* displayed = find_part(display_part_);
  if (part == nullptr || displayed == nullptr) return false;
  if (tag == display_part_) {
    make_current(tag);
    return true;
  }
  std::vector<Tag> path;
  std::unordered_set<std::string> without;
  if (!find_occurrence(*this, *displayed, part->file_key, path, without)) return false;
  work_part_ = tag;
  work_occurrence_ = std::move(path);
  return true;
}

void Session::rename(Part& part, const std::string& native_file) {
  std::string key = name_key(native_file);
  const auto held = parts_by_key_.find(part.file_key);
  // A rename onto a key held by another part takes that entry over, in the assignment below.
  // Without this test, renaming the displaced part later would erase the entry of the part that
  // took its key.
  if (held != parts_by_key_.end() && held->second == part.tag) parts_by_key_.erase(held);
  part.file = native_file;
  part.file_key = std::move(key);
  parts_by_key_[part.file_key] = part.tag;
}

// The component must come with its tag set, as it is indexed under it. Its position is the list's
// size before the push. The reference answered holds only until the list next changes.
Component& Session::add_component(Part& part, Component component) {
  components_[component.tag] = {part.tag, part.content.components.size()};
  ++references_[name_key(component.file)];
  part.content.components.push_back(std::move(component));
  return part.content.components.back();
}

bool Session::remove_component(Tag tag) {
  const auto found = components_.find(tag);
  if (found == components_.end()) return false;
  Part* part = find_part(found->second.part);
  if (part == nullptr) return false;
  std::vector<Component>& components = part->content.components;
  // Copied because the map entry is erased before the position is last used. The reference count
  // likewise goes down first, while the component's file name can still be read from the list.
  const std::size_t position = found->second.position;
  const auto referenced = references_.find(name_key(components[position].file));
  if (referenced != references_.end() && --referenced->second == 0) references_.erase(referenced);
  components_.erase(found);
  components.erase(components.begin() + static_cast<std::ptrdiff_t>(position));
  // The components behind the gap have moved up by one: with four of them and position 1 removed,
  // those at 2 and 3 are now at 1 and 2.
  for (std::size_t i = position; i < components.size(); ++i) {
    components_[components[i].tag].position = i;
  }
  return true;
}

// Answers 0 for a part without components; otherwise makes the tag once and gives the same one on
// later requests.
Tag Session::root_occurrence_of(Part& part) {
  if (part.content.components.empty()) return 0;
  if (part.root_occurrence == 0) {
    part.root_occurrence = new_tag();
    parts_by_root_occurrence_[part.root_occurrence] = part.tag;
  }
  return part.root_occurrence;
}

std::pair<Part*, Component*> Session::find_component(Tag tag) {
  const auto found = components_.find(tag);
  if (found == components_.end()) return {nullptr, nullptr};
  Part* part = find_part(found->second.part);
  if (part == nullptr) return {nullptr, nullptr};
  return {part, &part->content.components[found->second.position]};
}

Part* Session::find_root_occurrence(Tag occurrence) {
  if (occurrence == 0) return nullptr;
  const auto found = parts_by_root_occurrence_.find(occurrence);
  if (found == parts_by_root_occurrence_.end()) return nullptr;
  Part* part = find_part(found->second);
  // The tag outlives the removal of the last component, so the list is tested again here, to agree
  // with root_occurrence_of.
  return part != nullptr && !part->content.components.empty() ? part : nullptr;
}

// Directly under a root occurrence a component's own tag serves as its occurrence. Deeper down the
// same component can appear under several parents, so each pair gets a tag of its own, made once:
// if B is used twice in A, a component of B has two occurrences.
Tag Session::child_occurrence(Tag parent, Tag component) {
  if (find_root_occurrence(parent) != nullptr) return component;
  const auto [found, made] = occurrences_by_place_.try_emplace({parent, component}, 0);
  if (made) {
    found->second = new_tag();
    components_by_occurrence_[found->second] = component;
  }
  return found->second;
}

Component* Session::component_of_occurrence(Tag occurrence) {
  const auto deeper = components_by_occurrence_.find(occurrence);
  // A tag that is not in the map is taken as a component's own, the form child_occurrence answers
  // directly under a root.
  return find_component(deeper == components_by_occurrence_.end() ? occurrence : deeper->second)
      .second;
}

// Counts the components of other parts that name this part's file: with three in all and one in
// the part itself, the answer is 2. The subtraction relies on the part's own components having
// been counted when they were loaded or added.
std::size_t Session::references_to(const Part& part) const {
  const auto found = references_.find(part.file_key);
  if (found == references_.end()) return 0;
  std::size_t own = 0;
  for (const Component& component : part.content.components) {
    if (name_key(component.file) == part.file_key) ++own;
  }
  return found->second - own;
}

}  // namespace morvex::standin
