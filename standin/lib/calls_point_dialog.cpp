// The point dialog at the console: it shows the cue and the current point,
// takes one answer line, and shows the answer it took. The designer types
// positions in the displayed part, as he picks them on screen; the dialog
// hands them back in the work part's absolute coordinates, as NX's does.
#include <cstdio>
#include <string>

#include "code_page.h"
#include "common/terminal_text.h"
#include "host/nx_open.h"
#include "host_call.h"
#include "point_answer.h"
#include "work_frame.h"

using namespace morvex::standin;

namespace {

void show_prompt(const char* cue, const double point[3]) {
  // Control characters are escaped so that a cue with line breaks or escape sequences stays on one
  // line and cannot steer the terminal. An absent cue is shown as empty text.
  const std::string shown =
      cue != nullptr ? morvex::escape_control_characters(utf8_from_host(cue)) : "";
  std::printf("[NX] Point dialog: %s\n", shown.c_str());
  std::printf(
      "[NX]   current point %g %g %g; answer X Y Z, an empty line (this point), pick X Y Z, "
      "back or done\n",
      point[0], point[1], point[2]);
  // Without the flush a buffered stdout could hold the prompt back while the dialog already waits
  // for the answer.
  std::fflush(stdout);
}

// An absent line means that the input has ended, which differs from an empty line: the latter is a
// valid answer that accepts the current point.
void show_answer(const std::optional<std::string>& line) {
  std::printf("[NX]   answer: %s\n",
              line ? morvex::escape_control_characters(*line).c_str() : "(end of input)");
  std::fflush(stdout);
}

}  // namespace

extern "C" {

int UF_UI_point_construct(char* cue, int* base_method, tag_t* point_tag, double base_point[3],
                          int* response) {
  return run_call<int>("UF_UI_point_construct", kNotInitialized, [&](HostCall& call) {
    call.text_arg("cue", cue);
    if (base_method == nullptr || point_tag == nullptr || base_point == nullptr ||
        response == nullptr) {
      return kBadArgument;
    }
    call.arg("point", std::vector<double>(base_point, base_point + 3));
    if (call.injected()) return kInjectedFailure;
    Session& session = call.session();
    const std::optional<Point> shown =
        work_to_root(session, {base_point[0], base_point[1], base_point[2]});
    if (!shown) return kNoSuchObject;
    show_prompt(cue, shown->data());
    for (;;) {
      const std::optional<std::string> line = session.line_source()();
      show_answer(line);
      const PointAnswer answer = parse_point_answer(line);
      switch (answer.kind) {
        case PointAnswerKind::not_understood:
          std::printf(
              "[NX]   not understood; answer X Y Z, an empty line, pick X Y Z, back or done\n");
          std::fflush(stdout);
          continue;
        case PointAnswerKind::fail:
          call.out("answer", "fail");
          return kRefused;
        case PointAnswerKind::done:
        case PointAnswerKind::back:
          *response = answer.kind == PointAnswerKind::done ? UF_UI_CANCEL : UF_UI_BACK;
          call.out("response", *response);
          return 0;
        case PointAnswerKind::ok:
        case PointAnswerKind::pick:
          if (answer.point) {
            const std::optional<Point> in_work = root_to_work(session, *answer.point);
            if (!in_work) return kNoSuchObject;
            std::copy(in_work->begin(), in_work->end(), base_point);
          }
          *response = answer.kind == PointAnswerKind::ok ? UF_UI_OK : UF_UI_PICK_RESPONSE;
          call.out("response", *response);
          call.out("point", std::vector<double>(base_point, base_point + 3));
          return 0;
      }
    }
  });
}

}  // extern "C"
