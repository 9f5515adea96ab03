// The selection dialog at the console: it shows the title and the message,
// takes one answer line, and shows the answer it took. The designer names
// a component of the work part by its instance name, as he would pick it on
// screen; the dialog hands back that component (the first of that name).
#include <algorithm>
#include <cstdio>
#include <string>

#include "code_page.h"
#include "common/terminal_text.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

namespace {

void show_prompt(const char* title, const char* message) {
  const auto shown = [](const char* text) {
    return text != nullptr ? morvex::escape_control_characters(utf8_from_host(text)) : "";
  };
  std::printf("[NX] Selection dialog: %s: %s\n", shown(title).c_str(), shown(message).c_str());
  std::printf("[NX]   answer the instance name of a component of the work part, back or done\n");
  std::fflush(stdout);
}

void show_answer(const std::optional<std::string>& line) {
  std::printf("[NX]   answer: %s\n",
              line ? morvex::escape_control_characters(*line).c_str() : "(end of input)");
  std::fflush(stdout);
}

tag_t component_named(Session& session, const std::string& name) {
  const Part* work = session.find_part(session.work_part());
  if (work == nullptr) return NULL_TAG;
  const auto found =
      std::find_if(work->content.components.begin(), work->content.components.end(),
                   [&](const Component& component) { return component.instance_name == name; });
  return found == work->content.components.end() ? NULL_TAG : found->tag;
}

}  // namespace

extern "C" {

int UF_UI_select_with_single_dialog(char* message, char* title, int scope,
                                    UF_UI_sel_init_fn_t init_proc, void* /*user_data*/,
                                    int* response, tag_t* object, double cursor[3], tag_t* view) {
  return run_call<int>("UF_UI_select_with_single_dialog", kNotInitialized, [&](HostCall& call) {
    call.text_arg("message", message);
    call.text_arg("title", title);
    call.arg("scope", scope);
    // The console takes only components of the work part: a filter would
    // change nothing of what can be named.
    call.arg("init_proc", init_proc == nullptr ? "none" : "given");
    if (response == nullptr || object == nullptr || cursor == nullptr || view == nullptr) {
      return kBadArgument;
    }
    *object = NULL_TAG;
    *view = NULL_TAG;
    std::fill(cursor, cursor + 3, 0.0);
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    if (session.work_part() == 0) return kNoSuchObject;
    show_prompt(title, message);
    for (;;) {
      const std::optional<std::string> line = session.line_source()();
      show_answer(line);
      if (!line || *line == "done" || *line == "cancel") {
        *response = MORVEX_SELECT_CANCEL;
      } else if (*line == "back") {
        *response = MORVEX_SELECT_BACK;
      } else if (*line == "fail") {
        call.out("answer", "fail");
        return kRefused;
      } else {
        *object = component_named(session, *line);
        if (*object == NULL_TAG) {
          std::printf("[NX]   no component of that name in the work part\n");
          std::fflush(stdout);
          continue;
        }
        *response = MORVEX_SELECT_OBJECT_SELECTED;
        call.out("object", *object);
      }
      call.out("response", *response);
      return 0;
    }
  });
}

}  // extern "C"
