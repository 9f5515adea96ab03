// The NX Open calls of nx_open.h as one table of function pointers. The
// plug-in imports no host library: when an invocation starts, the table is
// filled by looking every call up by name in the host process, and
// NxOpenHost calls through it. The pointers' types are those of the
// declarations in nx_open.h.
#ifndef MORVEX_HOST_NX_OPEN_CALLS_H
#define MORVEX_HOST_NX_OPEN_CALLS_H

#include <functional>
#include <string>

#include "host/nx_open.h"
#include "platform/host_functions.h"

// Every call of nx_open.h, once.
#define MORVEX_NX_OPEN_CALLS(CALL)    \
  CALL(UF_initialize)                 \
  CALL(UF_terminate)                  \
  CALL(UF_free)                       \
  CALL(UF_free_string_array)          \
  CALL(uc1601)                        \
  CALL(UF_ASSEM_ask_work_part)        \
  CALL(UF_ASSEM_ask_root_part_occ)    \
  CALL(UF_ASSEM_ask_component_data)   \
  CALL(UF_ASSEM_add_part_to_assembly) \
  CALL(UF_PART_ask_part_name)         \
  CALL(UF_PART_ask_part_tag)          \
  CALL(UF_PART_open)                  \
  CALL(UF_PART_rename)                \
  CALL(UF_PART_save)                  \
  CALL(UF_PART_close)                 \
  CALL(UF_PART_set_display_part)      \
  CALL(UF_CLONE_initialise)           \
  CALL(UF_CLONE_add_assembly)         \
  CALL(UF_CLONE_set_def_action)       \
  CALL(UF_CLONE_set_def_naming)       \
  CALL(UF_CLONE_init_naming_failures) \
  CALL(UF_CLONE_set_name_rule)        \
  CALL(UF_CLONE_set_def_directory)    \
  CALL(UF_CLONE_perform_clone)        \
  CALL(UF_CLONE_terminate)            \
  CALL(UF_MODL_edit_exp)              \
  CALL(UF_WAVE_update_session)        \
  CALL(UF_MODL_update_all_features)   \
  CALL(UF_MODL_update)                \
  CALL(UF_DISP_refresh)               \
  CALL(UF_ATTR_assign)                \
  CALL(UF_UI_point_construct)         \
  CALL(UF_UI_get_default_parent)

namespace morvex {

struct NxOpenCalls {
// The member's own name cannot stand in parentheses.
#define MORVEX_NX_OPEN_MEMBER(name) \
  decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  MORVEX_NX_OPEN_CALLS(MORVEX_NX_OPEN_MEMBER)
#undef MORVEX_NX_OPEN_MEMBER
};

using HostFunctionFinder = std::function<HostFunction(const char* name)>;

// Fills every entry of the table through find, in the order of the list.
// Answers the name of the first call that find did not find, or null when
// all were found. Nothing found is called.
const char* bind_nx_open_calls(NxOpenCalls& calls, const HostFunctionFinder& find);

// What the designer is told when a call is missing.
std::u16string missing_host_call_message(const char* call_name);

}  // namespace morvex

#endif
