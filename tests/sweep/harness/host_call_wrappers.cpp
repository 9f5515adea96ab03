// The --wrap wrappers of the raw NX Open calls. Each calls the stand-in's
// own (__real_) function; the whole wrapper runs uncounted, so that memory
// faults reach only Morvex.
#include <filesystem>
#include <set>
#include <string>

#include "allocation_faults.h"
#include "file_identity.h"
#include "host/nx_open.h"
#include "host_call_log.h"
#include "native/letter_case_on_disk.h"
#include "standin_control.h"

extern "C" {
int __real_UF_initialize(void);
int __real_UF_terminate(void);
void __real_UF_free(void* data);
void __real_UF_free_string_array(int n_strings, char** string_array);
int __real_uc1601(const char* message, int option);
tag_t __real_UF_ASSEM_ask_work_part(void);
tag_t __real_UF_ASSEM_ask_root_part_occ(tag_t part);
int __real_UF_ASSEM_ask_component_data(tag_t, char*, char*, char*, double*, double*, double (*)[4]);
int __real_UF_ASSEM_add_part_to_assembly(tag_t, const char*, const char*, const char*, double*,
                                         double*, int, tag_t*, UF_PART_load_status_t*);
int __real_UF_PART_ask_part_name(tag_t part, char* part_fspec);
tag_t __real_UF_PART_ask_part_tag(const char* part_name);
int __real_UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status);
int __real_UF_PART_rename(tag_t part, const char* new_name);
int __real_UF_PART_save(void);
int __real_UF_PART_close(tag_t part, int scope, int mode);
int __real_UF_PART_set_display_part(tag_t part);
int __real_UF_CLONE_initialise(int operation_class);
int __real_UF_CLONE_add_assembly(const char* part_name, UF_PART_load_status_t* status);
int __real_UF_CLONE_set_def_action(int action);
int __real_UF_CLONE_set_def_naming(int naming_technique);
int __real_UF_CLONE_init_naming_failures(UF_CLONE_naming_failures_p_t failures);
int __real_UF_CLONE_set_name_rule(UF_CLONE_name_rule_def_p_t rule,
                                  UF_CLONE_naming_failures_p_t failures);
int __real_UF_CLONE_set_def_directory(const char* directory);
int __real_UF_CLONE_perform_clone(UF_CLONE_naming_failures_p_t failures);
int __real_UF_CLONE_terminate(void);
int __real_UF_MODL_edit_exp(const char* expression);
int __real_UF_WAVE_update_session(void);
int __real_UF_MODL_update_all_features(void);
int __real_UF_MODL_update(void);
int __real_UF_DISP_refresh(void);
int __real_UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value);
int __real_UF_UI_point_construct(char* cue, int* base_method, tag_t* point_tag,
                                 double base_point[3], int* response);
void* __real_UF_UI_get_default_parent(void);
}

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
  __real_UF_initialize();
  __real_UF_PART_set_display_part(work_tag);
  __real_UF_terminate();
}

}  // namespace morvex::hardening

using morvex::hardening::Call;
using morvex::hardening::host_call_log;
using morvex::hardening::HostCallLog;
using morvex::hardening::violation;
using Way = morvex::hardening::HostFault::Way;

extern "C" {

int __wrap_UF_initialize(void) {
  Call call("UF_initialize");
  const int result = __real_UF_initialize();
  host_call_log().initialize_result = result;
  return result;
}

int __wrap_UF_terminate(void) {
  Call call("UF_terminate");
  ++host_call_log().terminate_calls;
  return __real_UF_terminate();
}

void __wrap_UF_free(void* data) {
  Call call("UF_free");
  __real_UF_free(data);
}

void __wrap_UF_free_string_array(int n_strings, char** string_array) {
  Call call("UF_free_string_array");
  __real_UF_free_string_array(n_strings, string_array);
}

int __wrap_uc1601(const char* message, int option) {
  Call call("uc1601");
  host_call_log().messages.push_back(message == nullptr ? "(null)" : message);
  return __real_uc1601(message, option);
}

tag_t __wrap_UF_ASSEM_ask_work_part(void) {
  Call call("UF_ASSEM_ask_work_part");
  return __real_UF_ASSEM_ask_work_part();
}

tag_t __wrap_UF_ASSEM_ask_root_part_occ(tag_t part) {
  Call call("UF_ASSEM_ask_root_part_occ");
  return __real_UF_ASSEM_ask_root_part_occ(part);
}

int __wrap_UF_ASSEM_ask_component_data(tag_t occurrence, char* part_name, char* refset_name,
                                       char* instance_name, double* origin, double* csys_matrix,
                                       double (*transform)[4]) {
  Call call("UF_ASSEM_ask_component_data");
  return __real_UF_ASSEM_ask_component_data(occurrence, part_name, refset_name, instance_name,
                                            origin, csys_matrix, transform);
}

int __wrap_UF_ASSEM_add_part_to_assembly(tag_t parent, const char* part_name,
                                         const char* refset_name, const char* instance_name,
                                         double* origin, double* csys_matrix, int layer,
                                         tag_t* instance, UF_PART_load_status_t* status) {
  Call call("UF_ASSEM_add_part_to_assembly");
  if (parent != host_call_log().work_tag) violation("an instance was added to another part");
  const int result = __real_UF_ASSEM_add_part_to_assembly(
      parent, part_name, refset_name, instance_name, origin, csys_matrix, layer, instance, status);
  if (result == 0) ++host_call_log().instances_added;
  return result;
}

int __wrap_UF_PART_ask_part_name(tag_t part, char* part_fspec) {
  Call call("UF_PART_ask_part_name");
  return __real_UF_PART_ask_part_name(part, part_fspec);
}

tag_t __wrap_UF_PART_ask_part_tag(const char* part_name) {
  Call call("UF_PART_ask_part_tag");
  return __real_UF_PART_ask_part_tag(part_name);
}

int __wrap_UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status) {
  Call call("UF_PART_open");
  {
    HostCallLog& log = host_call_log();
    const std::optional<std::string> file =
        morvex::hardening::native_of_host_name(part_name, log.code_page);
    log.opened_files.push_back(file ? *file : "(no place)");
  }
  const int result = __real_UF_PART_open(part_name, part, status);
  // The stand-in was told to fail this call; it answers 0 all the same.
  if (call.chosen(Way::open_without_part)) return 0;
  if (call.chosen(Way::open_warns_with_part) && result == 0) return 641003;
  return result;
}

int __wrap_UF_PART_rename(tag_t part, const char* new_name) {
  Call call("UF_PART_rename");
  HostCallLog& log = host_call_log();
  if (part == log.work_tag) violation("the work assembly was renamed");
  const int result = __real_UF_PART_rename(part, new_name);
  // The file the host now names the part by, as the host read the name.
  for (const morvex::standin::LoadedPart& loaded : morvex::standin::loaded_parts()) {
    if (result == 0 && loaded.tag == part) log.rename_target = loaded.file;
  }
  return result;
}

int __wrap_UF_PART_save(void) {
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
  const int result = __real_UF_PART_save();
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

int __wrap_UF_PART_close(tag_t part, int scope, int mode) {
  Call call("UF_PART_close");
  if (part == host_call_log().work_tag) violation("the work assembly was closed");
  return __real_UF_PART_close(part, scope, mode);
}

int __wrap_UF_PART_set_display_part(tag_t part) {
  Call call("UF_PART_set_display_part");
  return __real_UF_PART_set_display_part(part);
}

int __wrap_UF_CLONE_initialise(int operation_class) {
  Call call("UF_CLONE_initialise");
  return __real_UF_CLONE_initialise(operation_class);
}

int __wrap_UF_CLONE_add_assembly(const char* part_name, UF_PART_load_status_t* status) {
  Call call("UF_CLONE_add_assembly");
  HostCallLog& log = host_call_log();
  if (const auto file = morvex::hardening::native_of_host_name(part_name, log.code_page)) {
    log.template_files.push_back(*file);
  }
  return __real_UF_CLONE_add_assembly(part_name, status);
}

int __wrap_UF_CLONE_set_def_action(int action) {
  Call call("UF_CLONE_set_def_action");
  return __real_UF_CLONE_set_def_action(action);
}

int __wrap_UF_CLONE_set_def_naming(int naming_technique) {
  Call call("UF_CLONE_set_def_naming");
  return __real_UF_CLONE_set_def_naming(naming_technique);
}

int __wrap_UF_CLONE_init_naming_failures(UF_CLONE_naming_failures_p_t failures) {
  Call call("UF_CLONE_init_naming_failures");
  return __real_UF_CLONE_init_naming_failures(failures);
}

int __wrap_UF_CLONE_set_name_rule(UF_CLONE_name_rule_def_p_t rule,
                                  UF_CLONE_naming_failures_p_t failures) {
  Call call("UF_CLONE_set_name_rule");
  return __real_UF_CLONE_set_name_rule(rule, failures);
}

int __wrap_UF_CLONE_set_def_directory(const char* directory) {
  Call call("UF_CLONE_set_def_directory");
  HostCallLog& log = host_call_log();
  log.clone_directory = morvex::hardening::native_of_host_name(directory, log.code_page);
  return __real_UF_CLONE_set_def_directory(directory);
}

int __wrap_UF_CLONE_perform_clone(UF_CLONE_naming_failures_p_t failures) {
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
  const int result = __real_UF_CLONE_perform_clone(failures);
  for (const std::string& file : morvex::hardening::files_under(root)) {
    if (before.count(file) == 0) host_call_log().clone_written.insert(file);
  }
  return result;
}

int __wrap_UF_CLONE_terminate(void) {
  Call call("UF_CLONE_terminate");
  return __real_UF_CLONE_terminate();
}

int __wrap_UF_MODL_edit_exp(const char* expression) {
  Call call("UF_MODL_edit_exp");
  if (morvex::hardening::work_assembly_is_current()) {
    violation("an expression of the work assembly was edited");
  }
  return __real_UF_MODL_edit_exp(expression);
}

int __wrap_UF_WAVE_update_session(void) {
  Call call("UF_WAVE_update_session");
  return __real_UF_WAVE_update_session();
}

int __wrap_UF_MODL_update_all_features(void) {
  Call call("UF_MODL_update_all_features");
  return __real_UF_MODL_update_all_features();
}

int __wrap_UF_MODL_update(void) {
  Call call("UF_MODL_update");
  return __real_UF_MODL_update();
}

int __wrap_UF_DISP_refresh(void) {
  Call call("UF_DISP_refresh");
  return __real_UF_DISP_refresh();
}

int __wrap_UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value) {
  Call call("UF_ATTR_assign");
  if (object == host_call_log().work_tag) violation("an attribute of the work assembly was set");
  return __real_UF_ATTR_assign(object, title, value);
}

int __wrap_UF_UI_point_construct(char* cue, int* base_method, tag_t* point_tag,
                                 double base_point[3], int* response) {
  Call call("UF_UI_point_construct");
  return __real_UF_UI_point_construct(cue, base_method, point_tag, base_point, response);
}

void* __wrap_UF_UI_get_default_parent(void) {
  Call call("UF_UI_get_default_parent");
  return __real_UF_UI_get_default_parent();
}

}  // extern "C"
