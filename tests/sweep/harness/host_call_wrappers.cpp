// The harness's table of NX Open calls: each entry logs the call, then
// makes the stand-in's own; the whole wrapper runs uncounted, so that memory
// faults reach only Morvex. Every call of the list gets the wrapper that
// only logs, unless observed:: declares one of the same name that also
// looks at what the call does.
#include "host_call_wrappers.h"

#include <filesystem>
#include <set>
#include <string>

#include "allocation_faults.h"
#include "file_identity.h"
#include "host/nx_open.h"
#include "host/nx_open_calls.h"
#include "host_call_log.h"
#include "native/letter_case_on_disk.h"
#include "standin_control.h"

namespace morvex::hardening {
namespace {

// Logs one call; answers whether it is the one the fault names.
class Call {
 public:
  explicit Call(const char* name) {
    HostCallLog& log = host_call_log();
    log.calls.push_back(name);
    const int occurrence = ++log.counts[name];
    chosen_ = log.fault.way != HostFault::Way::none && log.fault.call == name &&
              log.fault.occurrence == occurrence;
    if (chosen_) log.fault_fired = true;
    log.second_writer.before_call(name);
  }
  bool chosen(HostFault::Way way) const { return chosen_ && host_call_log().fault.way == way; }

 private:
  UncountedScope uncounted_;
  bool chosen_ = false;
};

void violation(const std::string& what) { host_call_log().violations.push_back(what); }

// Makes the stand-in fail this very call, in its own way for it: the call
// was to write outside the scratch folder.
void refuse_outside_write(const char* call, const std::string& what) {
  HostCallLog& log = host_call_log();
  log.outside_writes.push_back(what);
  standin::add_fail_rule(std::string(call) + "#" + std::to_string(log.counts[call]));
}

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

}  // namespace morvex::hardening

namespace morvex::hardening::observed {

using Way = HostFault::Way;

int UF_initialize(void) {
  Call call("UF_initialize");
  const int result = ::UF_initialize();
  host_call_log().initialize_result = result;
  return result;
}

int UF_terminate(void) {
  Call call("UF_terminate");
  ++host_call_log().terminate_calls;
  return ::UF_terminate();
}

int uc1601(const char* message, int option) {
  Call call("uc1601");
  host_call_log().messages.push_back(message == nullptr ? "(null)" : message);
  return ::uc1601(message, option);
}

int UF_ASSEM_add_part_to_assembly(tag_t parent, const char* part_name, const char* refset_name,
                                  const char* instance_name, double* origin, double* csys_matrix,
                                  int layer, tag_t* instance, UF_PART_load_status_t* status) {
  Call call("UF_ASSEM_add_part_to_assembly");
  if (parent != host_call_log().work_tag) violation("an instance was added to another part");
  const int result = ::UF_ASSEM_add_part_to_assembly(parent, part_name, refset_name, instance_name,
                                                     origin, csys_matrix, layer, instance, status);
  if (result == 0) ++host_call_log().instances_added;
  return result;
}

int UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  Call call("UF_PART_open");
  {
    HostCallLog& log = host_call_log();
    const std::optional<std::string> file =
        morvex::hardening::native_of_host_name(part_name, log.code_page);
    log.opened_files.push_back(file ? *file : "(no place)");
  }
  const int result = ::UF_PART_open(part_name, part, status);
  // The stand-in was told to fail this call; it answers 0 all the same.
  if (call.chosen(Way::open_without_part)) return 0;
  if (call.chosen(Way::open_warns_with_part) && result == 0) return 641003;
  if (result == 0 && *part != NULL_TAG) host_call_log().copy_opened = true;
  return result;
}

int UF_PART_rename(tag_t part, const char* new_name) {
  Call call("UF_PART_rename");
  HostCallLog& log = host_call_log();
  if (part == log.work_tag) violation("the work assembly was renamed");
  const int result = ::UF_PART_rename(part, new_name);
  // The file the host now names the part by, as the host read the name.
  for (const morvex::standin::LoadedPart& loaded : morvex::standin::loaded_parts()) {
    if (result == 0 && loaded.tag == part) log.rename_targets.insert(loaded.file);
  }
  return result;
}

int UF_PART_save(void) {
  Call call("UF_PART_save");
  HostCallLog& log = host_call_log();
  const std::optional<morvex::standin::LoadedPart> current = morvex::hardening::current_work_part();
  if (current && current->tag == log.work_tag) violation("the work assembly was saved");
  if (current && !morvex::hardening::inside_watched_root(current->file)) {
    morvex::hardening::refuse_outside_write("UF_PART_save", "a save to " + current->file);
  } else if (current && morvex::hardening::in_read_only_folder(current->file)) {
    // As the system refuses anyone but root.
    morvex::standin::add_fail_rule("UF_PART_save#" + std::to_string(log.counts["UF_PART_save"]));
  }
  const int result = ::UF_PART_save();
  if (result == 0 && current) {
    // The file the save wrote, in the spelling the disk has.
    const std::string file = morvex::path_on_disk(current->file).value_or(current->file);
    log.saved_files.push_back(file);
    if (const auto identity = morvex::hardening::identity_of(file)) {
      log.saved_as[file] = {*identity, morvex::hardening::digest_of(file)};
    }
  }
  return result;
}

int UF_PART_close(tag_t part, int scope, int mode) {
  Call call("UF_PART_close");
  if (part == host_call_log().work_tag) violation("the work assembly was closed");
  return ::UF_PART_close(part, scope, mode);
}

int UF_CLONE_add_assembly(const char* part_name, UF_PART_load_status_t* status) {
  Call call("UF_CLONE_add_assembly");
  HostCallLog& log = host_call_log();
  if (const auto file = morvex::hardening::native_of_host_name(part_name, log.code_page)) {
    log.template_files.push_back(*file);
  }
  return ::UF_CLONE_add_assembly(part_name, status);
}

int UF_CLONE_set_def_directory(const char* directory) {
  Call call("UF_CLONE_set_def_directory");
  HostCallLog& log = host_call_log();
  log.clone_directory = morvex::hardening::native_of_host_name(directory, log.code_page);
  return ::UF_CLONE_set_def_directory(directory);
}

int UF_CLONE_perform_clone(UF_CLONE_naming_failures_p_t failures) {
  Call call("UF_CLONE_perform_clone");
  HostCallLog& log = host_call_log();
  if (log.clone_directory && !morvex::hardening::inside_watched_root(*log.clone_directory)) {
    morvex::hardening::refuse_outside_write("UF_CLONE_perform_clone",
                                            "a clone into " + *log.clone_directory);
  } else if (log.clone_directory &&
             morvex::hardening::in_read_only_folder(*log.clone_directory + "/.")) {
    morvex::standin::add_fail_rule("UF_CLONE_perform_clone#" +
                                   std::to_string(log.counts["UF_CLONE_perform_clone"]));
  }
  const std::string& root = log.watched_root;
  const std::set<std::string> before = morvex::hardening::files_under(root);
  const int result = ::UF_CLONE_perform_clone(failures);
  for (const std::string& file : morvex::hardening::files_under(root)) {
    if (before.count(file) == 0) host_call_log().clone_written.insert(file);
  }
  host_call_log().clone_done = result == 0 && failures != nullptr && failures->n_failures <= 0;
  return result;
}

int UF_MODL_edit_exp(const char* expression) {
  Call call("UF_MODL_edit_exp");
  if (morvex::hardening::work_assembly_is_current()) {
    violation("an expression of the work assembly was edited");
  }
  return ::UF_MODL_edit_exp(expression);
}

int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value) {
  Call call("UF_ATTR_assign");
  if (object == host_call_log().work_tag) violation("an attribute of the work assembly was set");
  return ::UF_ATTR_assign(object, title, value);
}

}  // namespace morvex::hardening::observed

namespace morvex::hardening {
namespace {

namespace call_names {
#define MORVEX_HARNESS_CALL_NAME(name) constexpr char name[] = #name;
MORVEX_NX_OPEN_CALLS(MORVEX_HARNESS_CALL_NAME)
#undef MORVEX_HARNESS_CALL_NAME
}  // namespace call_names

// Logs the call named Name and makes it.
template <const char* Name, auto Real>
struct Logged;
template <const char* Name, class R, class... Args, R (*Real)(Args...)>
struct Logged<Name, Real> {
  static R call(Args... args) {
    Call logged(Name);
    return Real(args...);
  }
};

// Those of the calls that observed wraps itself stay unused.
namespace logged {
#define MORVEX_HARNESS_LOGGED(name) \
  [[maybe_unused]] constexpr auto name = &Logged<call_names::name, &::name>::call;
MORVEX_NX_OPEN_CALLS(MORVEX_HARNESS_LOGGED)
#undef MORVEX_HARNESS_LOGGED
}  // namespace logged

}  // namespace

// A qualified name finds a wrapper that observed declares itself; only
// where it declares none does the using-directive bring in the one that
// only logs. A wrapper whose type is not the call's does not compile.
namespace observed {
using namespace logged;  // NOLINT(google-build-using-namespace)
}  // namespace observed

NxOpenCalls logged_nx_open_calls() {
  NxOpenCalls calls;
#define MORVEX_HARNESS_WRAP(name) calls.name = observed::name;
  MORVEX_NX_OPEN_CALLS(MORVEX_HARNESS_WRAP)
#undef MORVEX_HARNESS_WRAP
  return calls;
}

}  // namespace morvex::hardening
