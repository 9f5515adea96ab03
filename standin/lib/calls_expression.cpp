// Expressions and model update.
#include <cstring>

#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "part_update.h"

using namespace morvex::standin;

namespace {

// Evaluates the work part; the journal gets what failed.
int update_work_part(HostCall& call) {
  Session& session = call.session();
  Part* work = session.find_part(session.work_part());
  if (work == nullptr) {
    call.error("no work part");
    return kNoSuchObject;
  }
  const Evaluation evaluation = update_part(*work);
  if (evaluation.ok()) return 0;
  call.errors(evaluation.errors);
  return kRefused;
}

}  // namespace

extern "C" {

int UF_MODL_edit_exp(const char* expression) {
  return run_call<int>("UF_MODL_edit_exp", kNotInitialized, [&](HostCall& call) {
    call.text_arg("expression", expression);
    if (call.injected()) return kInjectedFailure;
    if (expression == nullptr) return kBadArgument;
    Session& session = call.session();
    Part* work = session.find_part(session.work_part());
    if (work == nullptr) {
      call.error("no work part");
      return kNoSuchObject;
    }
    // An empty result means the edit was accepted. Otherwise the refusal supplies both the journal
    // text and the status code that the caller sees.
    const std::optional<EditRefusal> refusal = edit_expression(*work, utf8_from_host(expression));
    if (!refusal) return 0;
    call.error(refusal->reason);
    return refusal->code;
  });
}

int UF_WAVE_update_session(void) {
  return run_call<int>("UF_WAVE_update_session", kNotInitialized, [&](HostCall& call) {
    if (call.injected()) return kInjectedFailure;
    std::vector<std::string> errors;
    for (auto& [tag, part] : call.session().parts()) {
      for (const std::string& error : update_part(part).errors) errors.push_back(error);
    }
    if (errors.empty()) return 0;
    call.errors(errors);
    return kRefused;
  });
}

int UF_MODL_update_all_features(void) {
  return run_call<int>("UF_MODL_update_all_features", kNotInitialized, [&](HostCall& call) {
    return call.injected() ? kInjectedFailure : update_work_part(call);
  });
}

#ifndef MORVEX_STANDIN_WITHOUT_MODL_UPDATE
// Does the same work as UF_MODL_update_all_features. Building with
// MORVEX_STANDIN_WITHOUT_MODL_UPDATE leaves the function out, so a caller has to cope with its
// absence.
int UF_MODL_update(void) {
  return run_call<int>("UF_MODL_update", kNotInitialized, [&](HostCall& call) {
    return call.injected() ? kInjectedFailure : update_work_part(call);
  });
}
#endif

int UF_DISP_refresh(void) {
  return run_call<int>("UF_DISP_refresh", kNotInitialized, [&](HostCall& call) {
    if (call.injected()) return kInjectedFailure;
    // Nothing is drawn; the count is the only trace of a refresh besides the journal.
    ++call.session().counts().display_refreshes;
    return 0;
  });
}

}  // extern "C"
