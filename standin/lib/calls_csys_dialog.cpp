// The orientation dialog at the console: it shows the title and the current
// coordinate system, takes one answer line, and shows the answer it took.
// Axes that are not unit vectors at right angles are refused, as NX's
// dialog refuses them, and the dialog asks again.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "code_page.h"
#include "common/terminal_text.h"
#include "csys_answer.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

namespace {

void show_prompt(const char* title, const double matrix[9], const double origin[3]) {
  const std::string shown =
      title != nullptr ? morvex::escape_control_characters(utf8_from_host(title)) : "";
  std::printf("[NX] Orientation dialog: %s\n", shown.c_str());
  std::printf(
      "[NX]   current origin %g %g %g, X axis %g %g %g, Y axis %g %g %g; answer "
      "X Y Z  Xx Xy Xz  Yx Yy Yz, back or done\n",
      origin[0], origin[1], origin[2], matrix[0], matrix[1], matrix[2], matrix[3], matrix[4],
      matrix[5]);
  std::fflush(stdout);
}

void show_answer(const std::optional<std::string>& line) {
  std::printf("[NX]   answer: %s\n",
              line ? morvex::escape_control_characters(*line).c_str() : "(end of input)");
  std::fflush(stdout);
}

void say(const char* text) {
  std::printf("[NX]   %s\n", text);
  std::fflush(stdout);
}

}  // namespace

extern "C" {

int UF_UI_specify_csys(char* title, int* option, double csys_matrix[9], double origin[3],
                       tag_t* csys_tag) {
  return run_call<int>("UF_UI_specify_csys", MORVEX_CSYS_CANNOT_SHOW, [&](HostCall& call) {
    call.text_arg("title", title);
    if (option == nullptr || csys_matrix == nullptr || origin == nullptr || csys_tag == nullptr) {
      call.error("a null argument");
      return MORVEX_CSYS_CANNOT_SHOW;
    }
    call.arg("option", *option);
    call.arg("origin", std::vector<double>(origin, origin + 3));
    if (call.injected()) return MORVEX_CSYS_CANNOT_SHOW;
    if (call.session().display_part() == 0) return MORVEX_CSYS_NO_ACTIVE_PART;
    show_prompt(title, csys_matrix, origin);
    for (;;) {
      const std::optional<std::string> line = call.session().line_source()();
      show_answer(line);
      const CsysAnswer answer = parse_csys_answer(line);
      switch (answer.kind) {
        case CsysAnswerKind::not_understood:
          say("not understood; answer X Y Z  Xx Xy Xz  Yx Yy Yz, back or done");
          continue;
        case CsysAnswerKind::refused:
          say("refused: the X and Y axes must be unit vectors at right angles");
          continue;
        case CsysAnswerKind::fail:
          call.out("answer", "fail");
          return MORVEX_CSYS_CANNOT_SHOW;
        case CsysAnswerKind::done:
          return MORVEX_CSYS_CANCEL;
        case CsysAnswerKind::back:
          return MORVEX_CSYS_BACK;
        case CsysAnswerKind::ok:
          std::copy(answer.origin.begin(), answer.origin.end(), origin);
          std::copy(answer.matrix.begin(), answer.matrix.end(), csys_matrix);
          *option = 0;
          call.out("origin", std::vector<double>(origin, origin + 3));
          call.out("csys_matrix", std::vector<double>(csys_matrix, csys_matrix + 9));
          return MORVEX_CSYS_OK;
      }
    }
  });
}

}  // extern "C"
