/*
 * Watches host calls from both sides: before() logs a call and looks at what it is about to do,
 * and after() looks at its answer and, for two of the open faults, replaces it. Both write to the
 * one log behind host_call_log(), whose count must be raised before look_before runs, because fail
 * rules are numbered by it. What look_after needs from before a save or a clone waits in members,
 * so a before() must be followed by the after() of the same call.
 */
#include "host_call_logger.h"

#include <filesystem>
#include <set>
#include <string>

#include "file_identity.h"
#include "host/nx_open.h"
#include "host_call_log.h"
#include "native/letter_case_on_disk.h"

namespace morvex::hardening {
namespace {

void violation(const std::string& what) { host_call_log().violations.push_back(what); }

// Makes the stand-in fail this very call, in its own way for it: the call
// was to write outside the scratch folder.
void refuse_outside_write(const char* call, const std::string& what) {
  HostCallLog& log = host_call_log();
  log.outside_writes.push_back(what);
  // The rule names the call by its number, and before() has already counted it: for the second
  // save, counts holds 2 and the rule reads UF_PART_save#2.
  standin::add_fail_rule(std::string(call) + "#" + std::to_string(log.counts[call]));
}

// Gives a copy, so a caller can still use the part's path after the host has changed its list;
// nothing when no part is current.
std::optional<standin::LoadedPart> current_work_part() {
  for (const standin::LoadedPart& part : standin::loaded_parts()) {
    if (part.is_work_part) return part;
  }
  return std::nullopt;
}

bool work_assembly_is_current() {
  const std::optional<standin::LoadedPart> current = current_work_part();
  return current && current->tag == host_call_log().work_tag;
}

std::set<std::string> files_under(const std::string& root) {
  std::set<std::string> files;
  std::error_code error;
  // An error stops the walk and leaves what was found so far, so a root that does not exist gives
  // an empty set.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file()) files.insert(it->path().string());
  }
  return files;
}

}  // namespace

void make_current_for_inspection(unsigned work_tag) {
  UncountedScope uncounted;
  ::UF_initialize();
  ::UF_PART_set_display_part(work_tag);
  ::UF_terminate();
}

using Way = HostFault::Way;

void HostCallLogger::before(const HostCall& call) {
  // Comes first, since the logging below allocates and must stay out of the memory faults; after()
  // ends the scope as its last step.
  uncounted_.emplace();
  HostCallLog& log = host_call_log();
  log.calls.emplace_back(call.name);
  const int occurrence = ++log.counts[call.name];
  chosen_ = log.fault.way != Way::none && log.fault.call == call.name &&
            log.fault.occurrence == occurrence;
  if (chosen_) log.fault_fired = true;
  // Runs ahead of look_before, so the files listed before a clone already include what the other
  // writer made and are not taken for the clone's.
  log.second_writer.before_call(call.name);
  look_before(call);
}

void HostCallLogger::after(const HostCall& call, HostCallAnswer& answer) {
  look_after(call, answer);
  uncounted_.reset();
}

void HostCallLogger::look_before(const HostCall& call) {
  HostCallLog& log = host_call_log();
  const unsigned first_tag = call.argument(0).tag;
  if (call.is("UF_terminate")) {
    ++log.terminate_calls;
  } else if (call.is("uc1601")) {
    log.messages.emplace_back(call.text(0) == nullptr ? "(null)" : call.text(0));
  } else if (call.is("UF_ASSEM_add_part_to_assembly")) {
    if (first_tag != log.work_tag) violation("an instance was added to another part");
  } else if (call.is("UF_PART_open")) {
    const std::optional<std::string> file = native_of_host_name(call.text(0), log.code_page);
    log.opened_files.push_back(file ? *file : "(no place)");
  } else if (call.is("UF_PART_rename")) {
    if (first_tag == log.work_tag) violation("the work assembly was renamed");
  } else if (call.is("UF_PART_save")) {
    // Kept for look_after, which needs the path the part had when the save began.
    saved_part_ = current_work_part();
    if (saved_part_ && saved_part_->tag == log.work_tag) violation("the work assembly was saved");
    if (saved_part_ && !inside_watched_root(saved_part_->file)) {
      refuse_outside_write("UF_PART_save", "a save to " + saved_part_->file);
    } else if (saved_part_ && in_read_only_folder(saved_part_->file)) {
      // As the system refuses anyone but root.
      standin::add_fail_rule("UF_PART_save#" + std::to_string(log.counts["UF_PART_save"]));
    }
  } else if (call.is("UF_PART_close")) {
    if (first_tag == log.work_tag) violation("the work assembly was closed");
  } else if (call.is("UF_CLONE_add_assembly")) {
    if (const auto file = native_of_host_name(call.text(0), log.code_page)) {
      log.template_files.push_back(*file);
    }
  } else if (call.is("UF_CLONE_set_def_directory")) {
    log.clone_directory = native_of_host_name(call.text(0), log.code_page);
  } else if (call.is("UF_CLONE_perform_clone")) {
    if (log.clone_directory && !inside_watched_root(*log.clone_directory)) {
      refuse_outside_write("UF_CLONE_perform_clone", "a clone into " + *log.clone_directory);
    } else if (log.clone_directory && in_read_only_folder(*log.clone_directory + "/.")) {
      // The added /. makes the clone folder itself the folder that is tested: for a/b/. that is
      // a/b, where a/b alone would test a.
      standin::add_fail_rule("UF_CLONE_perform_clone#" +
                             std::to_string(log.counts["UF_CLONE_perform_clone"]));
    }
    files_before_clone_ = files_under(log.watched_root);
  } else if (call.is("UF_MODL_edit_exp")) {
    if (work_assembly_is_current()) violation("an expression of the work assembly was edited");
  } else if (call.is("UF_ATTR_assign")) {
    if (first_tag == log.work_tag) violation("an attribute of the work assembly was set");
  }
}

void HostCallLogger::look_after(const HostCall& call, HostCallAnswer& answer) {
  HostCallLog& log = host_call_log();
  if (call.is("UF_initialize")) {
    log.initialize_result = static_cast<int>(answer);
  } else if (call.is("UF_ASSEM_add_part_to_assembly")) {
    if (answer == 0) ++log.instances_added;
  } else if (call.is("UF_PART_open")) {
    // The stand-in was told to fail this call; it answers 0 all the same.
    if (chosen_ && log.fault.way == Way::open_without_part) {
      // The early return leaves copy_opened unset, as no part came of the call.
      answer = 0;
      return;
    }
    if (chosen_ && log.fault.way == Way::open_warns_with_part && answer == 0) {
      // The part is open, but the answer is now an error, so copy_opened stays unset here too.
      answer = 641003;
      return;
    }
    const auto* part = static_cast<const tag_t*>(call.argument(1).address);
    if (answer == 0 && *part != NULL_TAG) log.copy_opened = true;
  } else if (call.is("UF_PART_rename")) {
    // The file the host now names the part by, as the host read the name.
    for (const standin::LoadedPart& loaded : standin::loaded_parts()) {
      if (answer == 0 && loaded.tag == call.argument(0).tag) log.rename_targets.insert(loaded.file);
    }
  } else if (call.is("UF_PART_save")) {
    if (answer == 0 && saved_part_) {
      // The file the save wrote, in the spelling the disk has.
      const std::string file = path_on_disk(saved_part_->file).value_or(saved_part_->file);
      log.saved_files.push_back(file);
      // Noted right after the save, so that a later change to the file shows against this identity
      // and digest.
      if (const auto identity = identity_of(file))
        log.saved_as[file] = {*identity, digest_of(file)};
    }
    saved_part_.reset();
  } else if (call.is("UF_CLONE_perform_clone")) {
    for (const std::string& file : files_under(log.watched_root)) {
      // A file that was there before and was overwritten does not count as added.
      if (files_before_clone_.count(file) == 0) log.clone_written.insert(file);
    }
    files_before_clone_.clear();
    const auto* failures = static_cast<const UF_CLONE_naming_failures_t*>(call.argument(0).address);
    // Without a failures record the clone does not count as done, even when the answer is 0.
    log.clone_done = answer == 0 && failures != nullptr && failures->n_failures <= 0;
  }
}

}  // namespace morvex::hardening
