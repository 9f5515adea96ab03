// Parts: opening, naming, saving, closing, the displayed part.
#include <iterator>
#include <map>
#include <set>

#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "load_status.h"
#include "part_file.h"
#include "part_names.h"
#include "part_update.h"
#include "path_mapping.h"

using namespace morvex::standin;

namespace {

// The loaded parts that a part's components name, and theirs, recursively.
std::set<Tag> parts_under(Session& session, Tag top) {
  // Serves as the answer and as the record of visited parts: a tag is queued only when its
  // insertion is new, so components that name each other in a circle still end the loop. If A
  // names B and C, and B names C too, C is queued once. The top part is left out even when
  // something below names it, and components that are not loaded are skipped.
  std::set<Tag> found;
  std::vector<Tag> pending = {top};
  while (!pending.empty()) {
    Part* part = session.find_part(pending.back());
    pending.pop_back();
    if (part == nullptr) continue;
    for (const Component& component : part->content.components) {
      Part* child = session.find_part_by_file(component.file);
      if (child != nullptr && child->tag != top && found.insert(child->tag).second) {
        pending.push_back(child->tag);
      }
    }
  }
  return found;
}

// Closing a whole assembly tree keeps the parts that are still displayed
// or that another loaded assembly uses. A part kept because another one
// names it is looked at again when that one is closed.
void close_tree(Session& session, const std::set<Tag>& candidates) {
  // Reversed because the loop takes from the back, so the lowest tag is looked at first.
  std::vector<Tag> pending(candidates.rbegin(), candidates.rend());
  while (!pending.empty()) {
    const Tag tag = pending.back();
    pending.pop_back();
    Part* part = session.find_part(tag);
    // A tag can be queued more than once; after the part is unloaded the lookup finds nothing and
    // the repeat is passed over.
    if (part == nullptr || tag == session.work_part() || tag == session.display_part()) continue;
    if (session.references_to(*part) > 0) continue;
    // The names are copied first because the part must not be touched once it is unloaded.
    std::vector<std::string> named;
    for (const Component& component : part->content.components) named.push_back(component.file);
    session.unload(tag);
    for (const std::string& file : named) {
      const Part* child = session.find_part_by_file(file);
      // Looks again at parts that may just have lost their last user. Say C has tag 2, B has tag 3
      // and B names C: C comes up first and is kept, then B is unloaded, C is queued again and is
      // now unloaded as well. Parts outside the candidates are left alone.
      if (child != nullptr && candidates.count(child->tag) != 0) pending.push_back(child->tag);
    }
  }
}

}  // namespace

extern "C" {

int UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  return run_call<int>("UF_PART_open", kNotInitialized, [&](HostCall& call) {
    call.text_arg("part_name", part_name);
    // The outputs are reset before the checks, so a failed open leaves NULL_TAG and not an old
    // tag.
    if (part != nullptr) *part = NULL_TAG;
    fill_load_status(status, {});
    if (part == nullptr) return kBadArgument;
    if (call.injected()) {
      fill_load_status(status, {{part_name ? utf8_from_host(part_name) : "", kInjectedFailure}});
      return kInjectedFailure;
    }
    const std::optional<std::string> file = native_path_of_host_name(part_name);
    // A name that maps to no native path is reported as a file not found, under the name as the
    // caller gave it.
    if (!file) {
      fill_load_status(status, {{part_name ? utf8_from_host(part_name) : "", kFileNotFound}});
      return kFileNotFound;
    }
    Session& session = call.session();
    std::vector<LoadFailure> failures;
    Part* opened = session.load(*file, failures);
    fill_load_status(status, failures);
    call.out("load_failures", failures.size());
    // Relies on load leaving at least one failure whenever it answers no part. The reverse does
    // not hold: a part that did open may come with failures, and the call then returns 0 with
    // those failures in the status.
    if (opened == nullptr) return failures.front().status;
    session.make_current(opened->tag);
    *part = opened->tag;
    call.out("tag", opened->tag);
    return 0;
  });
}

int UF_PART_rename(tag_t part, const char* new_name) {
  return run_call<int>("UF_PART_rename", kNotInitialized, [&](HostCall& call) {
    call.arg("part", part);
    call.text_arg("new_name", new_name);
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    Part* renamed = session.find_part(part);
    if (renamed == nullptr) return kNoSuchObject;
    const std::optional<std::string> file = native_path_of_host_name(new_name);
    if (!file) return kBadArgument;
    const Part* holder = session.find_part_by_file(*file);
    // Finding the part itself under the new name is no conflict, so renaming a part to the name it
    // already has goes through.
    if (holder != nullptr && holder->tag != part) {
      call.error("another loaded part has that name");
      return kRefused;
    }
    session.rename(*renamed, *file);
    return 0;
  });
}

int UF_PART_save(void) {
  return run_call<int>("UF_PART_save", kNotInitialized, [&](HostCall& call) {
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    Part* work = session.find_part(session.work_part());
    if (work == nullptr) {
      call.error("no work part");
      return kNoSuchObject;
    }
    call.out("file", windows_name_of(work->file));
    // The evaluation's errors are not looked at: a part with a failing expression is still
    // written, with the content the update left in it.
    update_part(*work);
    if (const std::optional<std::string> error = write_part_file(work->file, work->content)) {
      call.error(*error);
      return kRefused;
    }
    return 0;
  });
}

int UF_PART_close(tag_t part, int scope, int mode) {
  return run_call<int>("UF_PART_close", kNotInitialized, [&](HostCall& call) {
    call.arg("part", part);
    call.arg("scope", scope);
    call.arg("mode", mode);
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    if (session.find_part(part) == nullptr) return kNoSuchObject;
    // Must be collected before the unload, because the walk starts from the part's own components.
    // Only scope 1 takes the tree along; with another value the set is empty and close_tree has
    // nothing to do. The mode is journalled and otherwise unused.
    const std::set<Tag> under = scope == 1 ? parts_under(session, part) : std::set<Tag>{};
    // The named part goes without the tests that close_tree applies, so it is unloaded even if it
    // is displayed or another part names it.
    session.unload(part);
    close_tree(session, under);
    return 0;
  });
}

int UF_PART_set_display_part(tag_t part) {
  return run_call<int>("UF_PART_set_display_part", kNotInitialized, [&](HostCall& call) {
    call.arg("part", part);
    if (call.injected()) return kInjectedFailure;
    if (call.session().find_part(part) == nullptr) return kNoSuchObject;
    call.session().make_current(part);
    return 0;
  });
}

tag_t UF_PART_ask_display_part(void) {
  return run_call<tag_t>("UF_PART_ask_display_part", NULL_TAG, [](HostCall& call) -> tag_t {
    if (call.injected()) return NULL_TAG;
    return call.session().display_part();
  });
}

int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_BUFSIZE]) {
  return run_call<int>("UF_PART_ask_part_name", kNotInitialized, [&](HostCall& call) {
    call.arg("part", part);
    if (part_fspec == nullptr) return kBadArgument;
    // From here on a failing call leaves an empty string in the buffer, until copy_out writes to
    // it.
    part_fspec[0] = '\0';
    if (call.injected()) return kInjectedFailure;
    const Part* asked = call.session().find_part(part);
    if (asked == nullptr) return kNoSuchObject;
    const std::string name = windows_name_of(asked->file);
    call.out("part_fspec", name);
    // The size limit covers the whole buffer; a name that copy_out cannot deliver within it gives
    // kRefused.
    return copy_out(name, part_fspec, MAX_FSPEC_BUFSIZE) ? 0 : kRefused;
  });
}

// Returns a tag, not a status, so a bad name, a part that is not loaded and an injected failure
// all look the same: NULL_TAG. It searches the loaded parts and opens nothing.
tag_t UF_PART_ask_part_tag(const char* part_name) {
  return run_call<tag_t>("UF_PART_ask_part_tag", NULL_TAG, [&](HostCall& call) -> tag_t {
    call.text_arg("part_name", part_name);
    if (call.injected()) return NULL_TAG;
    const std::optional<std::string> file = native_path_of_host_name(part_name);
    if (!file) return NULL_TAG;
    const Part* found = call.session().find_part_by_file(*file);
    return found == nullptr ? NULL_TAG : found->tag;
  });
}

int UF_PART_ask_num_parts(void) {
  return run_call<int>("UF_PART_ask_num_parts", 0, [](HostCall& call) {
    if (call.injected()) return 0;
    return static_cast<int>(call.session().parts().size());
  });
}

// The loaded parts in the order they were loaded (their tags).
tag_t UF_PART_ask_nth_part(int n) {
  return run_call<tag_t>("UF_PART_ask_nth_part", NULL_TAG, [&](HostCall& call) -> tag_t {
    call.arg("n", n);
    if (call.injected()) return NULL_TAG;
    const std::map<Tag, Part>& parts = call.session().parts();
    if (n < 0 || static_cast<std::size_t>(n) >= parts.size()) return NULL_TAG;
    auto place = parts.begin();
    std::advance(place, n);
    return place->first;
  });
}

}  // extern "C"
