/*
 * Carries calls from outside the host to the one Session and hands results back as values, so a
 * caller keeps no reference into the session. Opening a part turns the typed path into a native
 * one, loads it and makes it current; saving, listing components and undoing then work on whatever
 * is current at that moment. Opening and saving turn exceptions into error texts. The functions
 * that summarise, compose or search part files work on file contents alone and leave the session's
 * loaded parts out of it.
 */
#include "standin_control.h"

#include "code_page.h"
#include "native/line_source.h"
#include "part_file.h"
#include "part_update.h"
#include "path_mapping.h"
#include "session.h"

namespace morvex::standin {

void reset() { Session::instance().reset(); }

std::optional<std::string> open_work_part(const std::string& path) {
  try {
    Session& session = Session::instance();
    const std::optional<std::string> file = native_path_of_typed(path);
    if (!file) return path + ": no such folder on this system";
    std::vector<LoadFailure> failures;
    const Part* part = session.load(*file, failures);
    // Only a null part counts as failure. Component files that could not be loaded stay in
    // failures and the call still succeeds.
    if (part == nullptr) {
      // Relies on load having noted at least one failure whenever it answers null, since front()
      // needs a non-empty vector.
      return *file + (failures.front().status == kFileNotFound ? ": no such part file"
                                                               : ": not a readable part file");
    }
    session.make_current(part->tag);
    return std::nullopt;
  } catch (const std::exception& error) {
    return error.what();
  }
}

std::optional<std::string> open_display_and_work_part(const std::string& display,
                                                      const std::string& work) {
  try {
    // This makes the displayed part the work part as well, so when a later step fails, it stays
    // open in both roles.
    if (std::optional<std::string> error = open_work_part(display)) return error;
    Session& session = Session::instance();
    const std::optional<std::string> file = native_path_of_typed(work);
    if (!file) return work + ": no such folder on this system";
    // Looks among loaded parts only and loads nothing: the work part must already have come in,
    // normally as a component of the displayed one.
    const Part* part = session.find_part_by_file(*file);
    if (part == nullptr || !session.set_work_part(part->tag)) {
      return *file + ": not the displayed part nor a component of it";
    }
    return std::nullopt;
  } catch (const std::exception& error) {
    return error.what();
  }
}

std::optional<std::string> save_work_part() {
  try {
    Session& session = Session::instance();
    Part* work = session.find_part(session.work_part());
    if (work == nullptr) return std::string("no work part");
    // Comes before the write, so that what the update changes in the part reaches the file.
    update_part(*work);
    return write_part_file(work->file, work->content);
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

std::optional<std::string> set_journal_file(const std::string& path) {
  return Session::instance().journal().open(path);
}

void set_journal_sink(std::vector<std::string> calls, JournalSink sink) {
  Session::instance().journal().set_sink(std::move(calls), std::move(sink));
}

CallRefusal last_call_refusal() { return Session::instance().last_refusal(); }

std::optional<std::string> add_fail_rule(const std::string& rule) {
  return Session::instance().faults().add(rule);
}

std::optional<std::string> code_page_problem() { return code_page_refusal(); }

void set_free_disk_space(std::optional<std::uintmax_t> bytes) {
  Session::instance().disk_space().limit(bytes);
}

void set_line_source(LineSource source) {
  // Calling an empty std::function throws, so an empty source is replaced by the stdin reader and
  // the stored one can always be called.
  Session::instance().line_source() = source ? std::move(source) : LineSource(read_stdin_line);
}

void set_taken_elsewhere(TakenElsewhere test) {
  // Stored even when empty, which stands for no test, so whoever uses it has to check before
  // calling it.
  Session::instance().taken_elsewhere() = std::move(test);
}

std::optional<std::string> undo_to_last_visible_mark() {
  Session& session = Session::instance();
  const std::vector<UndoMark>& marks = session.undo_marks();
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
    if (!mark->visible) continue;
    // Copied first, because undoing forgets the mark and the iterator with it. With marks A and B
    // visible and C hidden after them, C is skipped, B and C are forgotten, "B" is answered and A
    // remains.
    std::string name = mark->name;
    session.undo_to_mark(mark->id);
    return name;
  }
  return std::nullopt;
}

std::vector<UndoMarkInfo> undo_marks() {
  std::vector<UndoMarkInfo> marks;
  for (const UndoMark& mark : Session::instance().undo_marks()) {
    marks.push_back({mark.name, mark.visible});
  }
  return marks;
}

AllocationCounts allocation_counts() { return Session::instance().memory().counts(); }

SessionCounts session_counts() { return Session::instance().counts(); }

std::vector<LoadedPart> loaded_parts() {
  Session& session = Session::instance();
  std::vector<LoadedPart> parts;
  for (const auto& [tag, part] : session.parts()) {
    LoadedPart loaded;
    loaded.tag = tag;
    loaded.name = windows_name_of(part.file);
    loaded.file = part.file;
    // Until a part is made current both tags are 0, while new_tag counts from 1.
    loaded.is_work_part = tag == session.work_part();
    loaded.is_display_part = tag == session.display_part();
    parts.push_back(loaded);
  }
  return parts;
}

std::vector<ComponentInfo> work_part_components() {
  Session& session = Session::instance();
  std::vector<ComponentInfo> components;
  const Part* work = session.find_part(session.work_part());
  // No work part gives the same empty list as a work part without components.
  if (work == nullptr) return components;
  for (const Component& component : work->content.components) {
    ComponentInfo info;
    info.tag = component.tag;
    info.instance_name = component.instance_name;
    info.part = component_reference(component, work->file);
    info.origin = component.origin;
    info.orientation = component.orientation;
    info.layer = component.layer;
    info.reference_set = component.reference_set;
    components.push_back(info);
  }
  return components;
}

std::optional<PartFileSummary> read_part_summary(const std::string& file, std::string* error) {
  PartFileRead read = read_part_file(file);
  if (read.problem != ReadProblem::none) {
    // Written only on failure; after a success the caller's string keeps its old content.
    if (error != nullptr) *error = read.error;
    return std::nullopt;
  }
  PartFileSummary summary;
  // Not const, so that the strings can be moved out of the local read result.
  for (Expression& expression : read.content.expressions) {
    summary.expressions.push_back(
        {std::move(expression.name), std::move(expression.formula), expression.value});
  }
  for (const Component& component : read.content.components) {
    summary.component_files.push_back(component.file);
  }
  return summary;
}

std::string assembly_file_text(const std::string& file,
                               const std::vector<std::string>& component_files) {
  PartContent content;
  // Order and duplicates are kept: the same file given twice makes two components.
  for (const std::string& component_file : component_files) {
    Component component;
    component.file = component_file;
    content.components.push_back(std::move(component));
  }
  return format_part_file(content, file);
}

bool part_text_has_text_attribute(const std::string& text, const std::string& title) {
  // Its components are resolved from no folder in particular: whether the
  // text reads is all that counts here.
  const PartFileRead read = parse_part_file(text, std::string());
  if (read.problem != ReadProblem::none) return false;
  for (const Attribute& attribute : read.content.attributes) {
    // The first attribute of that title decides: if it is of another type the answer is false,
    // even when a text one follows.
    if (attribute.title == title) return attribute.type == AttributeType::text;
  }
  return false;
}

std::optional<std::string> edited_expression_name(const std::string& edit) {
  return edited_name(edit);
}

}  // namespace morvex::standin
