// What a designer answers at the console orientation dialog.
#ifndef MORVEX_STANDIN_CSYS_ANSWER_H
#define MORVEX_STANDIN_CSYS_ANSWER_H

#include <array>
#include <optional>
#include <string>

namespace morvex::standin {

enum class CsysAnswerKind {
  ok,       // "X Y Z  Xx Xy Xz  Yx Yy Yz": the origin, the X axis, the Y axis
  done,     // "done", "cancel", or the end of input
  back,     // "back"
  fail,     // "fail": the dialog cannot be shown
  refused,  // nine numbers whose axes are not unit vectors at right angles
  not_understood
};

struct CsysAnswer {
  CsysAnswerKind kind = CsysAnswerKind::not_understood;
  std::array<double, 3> origin{};
  // X, Y and Z (X cross Y), row by row; set for ok only.
  std::array<double, 9> matrix{};
};

// Numbers are separated by blanks or commas; words ignore letter case. The
// axes are taken as NX takes a coordinate system: each of length 1 and the
// two at right angles, to within 1e-6.
CsysAnswer parse_csys_answer(const std::optional<std::string>& line);

}  // namespace morvex::standin

#endif
