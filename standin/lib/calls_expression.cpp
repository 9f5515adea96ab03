// Expressions and model update.
#include <cstring>

#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "part_update.h"

using namespace morvex::standin;

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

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
  call.out("errors", evaluation.errors);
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
    const std::string text = utf8_from_host(expression);
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
      call.error("not of the form name=formula");
      return kBadArgument;
    }
    const std::string name = trimmed(text.substr(0, equals));
    const std::string formula = trimmed(text.substr(equals + 1));
    const auto found = work->expression_positions.find(name);
    if (found == work->expression_positions.end()) {
      call.error("no expression " + name);
      return kNoSuchObject;
    }
    if (const std::optional<std::string> error = formula_error(formula)) {
      call.error(*error);
      return kBadArgument;
    }
    work->content.expressions[found->second].formula = formula;
    return 0;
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
    call.out("errors", errors);
    return kRefused;
  });
}

int UF_MODL_update_all_features(void) {
  return run_call<int>("UF_MODL_update_all_features", kNotInitialized, [&](HostCall& call) {
    return call.injected() ? kInjectedFailure : update_work_part(call);
  });
}

int UF_MODL_update(void) {
  return run_call<int>("UF_MODL_update", kNotInitialized, [&](HostCall& call) {
    return call.injected() ? kInjectedFailure : update_work_part(call);
  });
}

int UF_DISP_refresh(void) {
  return run_call<int>("UF_DISP_refresh", kNotInitialized, [&](HostCall& call) {
    if (call.injected()) return kInjectedFailure;
    ++call.session().counts().display_refreshes;
    return 0;
  });
}

}  // extern "C"
