// Undo marks: set by the plug-in, undone to as Edit > Undo does (and as
// the replacement does when NX refuses a change half way).
#include <string>

#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

extern "C" {

int UF_UNDO_set_mark(UF_UNDO_user_visibility_t visibility, const char* mark_name,
                     UF_UNDO_mark_id_t* mark_id) {
  return run_call<int>("UF_UNDO_set_mark", kNotInitialized, [&](HostCall& call) {
    call.arg("visibility", static_cast<int>(visibility));
    call.text_arg("mark_name", mark_name);
    if (mark_id == nullptr) return kBadArgument;
    *mark_id = 0;
    if (call.injected()) return kInjectedFailure;
    if (visibility != UF_UNDO_visible && visibility != UF_UNDO_invisible) {
      call.error("a mark is visible (0) or invisible (1)");
      return kBadArgument;
    }
    Session& session = call.session();
    if (session.marks_this_invocation() >= kMostUndoMarks) {
      call.error("more than " + std::to_string(kMostUndoMarks) + " marks in one invocation");
      return kRefused;
    }
    ++session.marks_this_invocation();
    // The name is copied: the caller's text may go once the call returns.
    *mark_id = session.set_undo_mark(mark_name == nullptr ? "" : utf8_from_host(mark_name),
                                     visibility == UF_UNDO_visible);
    call.out("mark_id", *mark_id);
    return 0;
  });
}

int UF_UNDO_undo_to_mark(UF_UNDO_mark_id_t mark_id, const char* mark_name) {
  return run_call<int>("UF_UNDO_undo_to_mark", kNotInitialized, [&](HostCall& call) {
    call.arg("mark_id", mark_id);
    call.text_arg("mark_name", mark_name);
    if (call.injected()) return kInjectedFailure;
    return call.session().undo_to_mark(mark_id) ? 0 : kNoSuchObject;
  });
}

}  // extern "C"
