#include "session.h"

#include "code_page.h"
#include "line_source.h"
#include "part_file.h"
#include "part_names.h"

namespace morvex::standin {

Session& Session::instance() {
  static Session session;
  return session;
}

Session::Session() : line_source_(read_stdin_line) {}

void Session::reset() {
  parts_.clear();
  next_tag_ = 1;
  work_part_ = display_part_ = 0;
  memory_.release_all();
  memory_.clear_counts();
  journal_.close();
  faults_.clear();
  clone_.end();
  counts_ = SessionCounts{};
  open_sessions_ = 0;
  line_source_ = read_stdin_line;
  disk_space_.limit(std::nullopt);
  reload_code_page();
}

Part* Session::find_part(Tag tag) {
  const auto found = parts_.find(tag);
  return found == parts_.end() ? nullptr : &found->second;
}

Part* Session::find_part_by_file(const std::string& native_file) {
  for (auto& [tag, part] : parts_) {
    if (same_file_name(part.file, native_file)) return &part;
  }
  return nullptr;
}

Part* Session::load(const std::string& native_file, std::vector<LoadFailure>& failures) {
  if (Part* loaded = find_part_by_file(native_file)) return loaded;
  PartFileRead read = read_part_file(native_file);
  if (read.problem != ReadProblem::none) {
    failures.push_back(
        {native_file, read.problem == ReadProblem::missing ? kFileNotFound : kFileUnreadable});
    return nullptr;
  }
  Part part;
  part.tag = new_tag();
  part.file = native_file;
  part.content = std::move(read.content);
  for (Component& component : part.content.components) component.tag = new_tag();
  const Tag tag = part.tag;
  const std::vector<Component> components = part.content.components;
  parts_.emplace(tag, std::move(part));
  // Loaded before its components, so that a component naming its own
  // assembly finds it loaded and the recursion ends.
  for (const Component& component : components) load(component.file, failures);
  return find_part(tag);
}

void Session::unload(Tag tag) {
  parts_.erase(tag);
  if (work_part_ == tag) work_part_ = 0;
  if (display_part_ == tag) display_part_ = 0;
}

std::pair<Part*, Component*> Session::find_component(Tag tag) {
  for (auto& [part_tag, part] : parts_) {
    for (Component& component : part.content.components) {
      if (component.tag == tag) return {&part, &component};
    }
  }
  return {nullptr, nullptr};
}

Part* Session::find_root_occurrence(Tag occurrence) {
  if (occurrence == 0) return nullptr;
  for (auto& [tag, part] : parts_) {
    if (part.root_occurrence == occurrence && !part.content.components.empty()) return &part;
  }
  return nullptr;
}

}  // namespace morvex::standin
