// Cloning: one operation at a time, from UF_CLONE_initialise to
// UF_CLONE_terminate.
#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "load_status.h"
#include "part_update.h"

using namespace morvex::standin;

namespace {

// Returned by the calls below that need an open operation and find none: add_assembly, the
// setters, perform_clone and terminate. It is kept apart from kRefused, which means that an
// operation is open but cannot take the request.
constexpr int kNoOperation = 5;

// A naming-failure record as an injected failure leaves it: one failure
// with its arrays allocated, as a failing host call would.
int inject_naming_failure(HostCall& call, UF_CLONE_naming_failures_t* failures) {
  // The failure concerns no file, so the same words stand in for the input and the output name.
  const std::string why = "injected failure";
  fill_naming_failures(failures, {{kInjectedFailure, why, why}});
  call.out("n_failures", failures->n_failures);
  return kInjectedFailure;
}

}  // namespace

extern "C" {

// Only class 0 is accepted. The open check comes before the class check, so a second initialise
// answers kRefused whatever class it names, and the set gathered so far stays as it was.
int UF_CLONE_initialise(int operation_class) {
  return run_call<int>("UF_CLONE_initialise", kNotInitialized, [&](HostCall& call) {
    call.arg("operation_class", operation_class);
    if (call.injected()) return kInjectedFailure;
    CloneOperation& clone = call.session().clone();
    if (clone.is_open()) {
      call.error("a clone operation is open already");
      return kRefused;
    }
    if (operation_class != 0) return kBadArgument;
    clone.begin();
    return 0;
  });
}

int UF_CLONE_add_assembly(const char* part_name, UF_PART_load_status_t* status) {
  return run_call<int>("UF_CLONE_add_assembly", kNotInitialized, [&](HostCall& call) {
    call.text_arg("part_name", part_name);
    // Emptied before the first return, so the caller finds a filled-in status on the paths that
    // fail early too, such as kNoOperation.
    fill_load_status(status, {});
    const std::string given = part_name != nullptr ? utf8_from_host(part_name) : "";
    CloneOperation& clone = call.session().clone();
    // Passing nothing as the file adds a member marked missing. A caller that ignores this return
    // value therefore still gets kCloneMissingPart from perform_clone later. The list add_assembly
    // answers is dropped, because the status carries the injected code instead.
    if (call.injected()) {
      // As a template that could not be loaded: the clone fails with it.
      if (clone.is_open()) clone.add_assembly(std::nullopt, given);
      fill_load_status(status, {{given, kInjectedFailure}});
      return kInjectedFailure;
    }
    if (!clone.is_open()) return kNoOperation;
    // A template that cannot even be named is missing all the same.
    const std::vector<std::string> missing =
        clone.add_assembly(native_path_of_host_name(part_name), part_name ? given : "(null)");
    // Absent and unreadable files are both reported as kFileNotFound, one entry each. A nonzero
    // return does not undo the adding: the missing files stay in the set and make perform_clone
    // fail. If a template names three parts and one is absent, the status holds one entry while
    // the set holds four members.
    std::vector<LoadFailure> failures;
    for (const std::string& file : missing) failures.push_back({file, kFileNotFound});
    fill_load_status(status, failures);
    call.out("load_failures", failures.size());
    return failures.empty() ? 0 : kFileNotFound;
  });
}

int UF_CLONE_set_def_action(int action) {
  return run_call<int>("UF_CLONE_set_def_action", kNotInitialized, [&](HostCall& call) {
    call.arg("action", action);
    if (call.injected()) return kInjectedFailure;
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    // The action is only checked, not stored: kActionClone (0) succeeds and other values are a bad
    // argument.
    return clone.set_action(action) ? 0 : kBadArgument;
  });
}

int UF_CLONE_set_def_naming(int naming_technique) {
  return run_call<int>("UF_CLONE_set_def_naming", kNotInitialized, [&](HostCall& call) {
    call.arg("naming_technique", naming_technique);
    if (call.injected()) return kInjectedFailure;
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    // The number is stored unchecked. With a value other than kNamingByRule (2) the copies keep
    // their file names and the rule's text is not used.
    clone.set_naming(naming_technique);
    return 0;
  });
}

// Sets the fields without reading them, so the record may be uninitialised memory. For the same
// reason arrays it still points to are forgotten here, not freed. The record is emptied even when
// a failure is injected.
int UF_CLONE_init_naming_failures(UF_CLONE_naming_failures_p_t failures) {
  return run_call<int>("UF_CLONE_init_naming_failures", kNotInitialized, [&](HostCall& call) {
    if (failures == nullptr) return kBadArgument;
    failures->n_failures = 0;
    failures->statuses = nullptr;
    failures->input_names = nullptr;
    failures->output_names = nullptr;
    return call.injected() ? kInjectedFailure : 0;
  });
}

int UF_CLONE_set_name_rule(UF_CLONE_name_rule_def_p_t rule, UF_CLONE_naming_failures_p_t failures) {
  return run_call<int>("UF_CLONE_set_name_rule", kNotInitialized, [&](HostCall& call) {
    if (rule != nullptr) {
      call.arg("type", rule->type);
      call.text_arg("base_string", rule->base_string);
      call.text_arg("new_string", rule->new_string);
    }
    if (failures == nullptr) return kBadArgument;
    // Comes before the remaining checks, so that a return such as kNoOperation leaves a record
    // with no failures instead of whatever the caller had in it.
    fill_naming_failures(failures, {});
    if (call.injected()) return inject_naming_failure(call, failures);
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    // Only new_string is required; base_string goes to the journal and has no effect on the names.
    if (rule == nullptr || rule->new_string == nullptr) return kBadArgument;
    if (rule->type != CloneOperation::kRuleAppendBeforeExtension) {
      call.error("only rule type 1, appending before the extension, is known");
      return kBadArgument;
    }
    // The operation keeps the text even when it answers failures, and it answers one for each part
    // already in the set. An unusable text given before add_assembly therefore returns 0 here and
    // shows up as kCloneBadName in perform_clone.
    const std::vector<CloneFailure> found = clone.set_name_rule(utf8_from_host(rule->new_string));
    fill_naming_failures(failures, found);
    call.out("n_failures", failures->n_failures);
    return found.empty() ? 0 : kRefused;
  });
}

int UF_CLONE_set_def_directory(const char* directory) {
  return run_call<int>("UF_CLONE_set_def_directory", kNotInitialized, [&](HostCall& call) {
    call.text_arg("directory", directory);
    if (call.injected()) return kInjectedFailure;
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    // Only an absent or empty text is refused here. Whether the folder exists is tested in
    // perform, so a wrong folder still returns 0 from this call.
    if (directory == nullptr || *directory == '\0') return kBadArgument;
    clone.set_directory(utf8_from_host(directory));
    return 0;
  });
}

int UF_CLONE_perform_clone(UF_CLONE_naming_failures_p_t failures) {
  return run_call<int>("UF_CLONE_perform_clone", kNotInitialized, [&](HostCall& call) {
    if (failures == nullptr) return kBadArgument;
    fill_naming_failures(failures, {});
    if (call.injected()) return inject_naming_failure(call, failures);
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    // An attempt counts even if it failed, since perform sets the flag before it checks anything.
    // To try again the caller must terminate, initialise and add the assembly once more.
    if (clone.performed()) {
      call.error("this operation has cloned already");
      return kRefused;
    }
    if (clone.is_empty()) {
      call.error("nothing to clone");
      return kRefused;
    }
    const std::vector<CloneFailure> found = clone.perform();
    fill_naming_failures(failures, found);
    call.out("n_failures", failures->n_failures);
    return found.empty() ? 0 : kRefused;
  });
}

// Ending resets the whole operation, whether or not it was performed. An injected failure returns
// before that, so the operation stays open and the next initialise is refused until a terminate
// succeeds.
int UF_CLONE_terminate(void) {
  return run_call<int>("UF_CLONE_terminate", kNotInitialized, [&](HostCall& call) {
    if (call.injected()) return kInjectedFailure;
    CloneOperation& clone = call.session().clone();
    if (!clone.is_open()) return kNoOperation;
    clone.end();
    return 0;
  });
}

}  // extern "C"
