/*
 * Turns one line typed at the console into an orientation. The line is split into words: a single
 * word picks a way out of the dialog, nine numbers give an origin and two axes. The answer starts
 * as not_understood, so an early return that sets no kind means the line made no sense.
 */
#include "csys_answer.h"

#include <cmath>
#include <vector>

#include "common/case_rule.h"
#include "common/text.h"
#include "point_answer.h"

namespace morvex::standin {
namespace {

constexpr double kTolerance = 1e-6;

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The tolerance applies to the squared length: a length of 1.0000004 gives about 1.0000008 and
// passes, while 1.000001 gives about 1.000002 and does not.
bool is_unit(const double* axis) { return std::fabs(dot(axis, axis) - 1.0) <= kTolerance; }

}  // namespace

CsysAnswer parse_csys_answer(const std::optional<std::string>& line) {
  CsysAnswer answer;
  if (!line) {
    answer.kind = CsysAnswerKind::done;
    return answer;
  }
  const std::vector<std::string> words = answer_words(*line);
  if (words.size() == 1) {
    const std::u16string word = decode_utf8(words[0]);
    if (equal_ignoring_case(word, u"done") || equal_ignoring_case(word, u"cancel")) {
      answer.kind = CsysAnswerKind::done;
    } else if (equal_ignoring_case(word, u"back")) {
      answer.kind = CsysAnswerKind::back;
    } else if (equal_ignoring_case(word, u"fail")) {
      answer.kind = CsysAnswerKind::fail;
    }
    return answer;
  }
  if (words.size() != 9) return answer;
  double numbers[9];
  for (std::size_t i = 0; i < 9; ++i) {
    const std::optional<double> value = answer_number(words[i]);
    if (!value) return answer;
    numbers[i] = *value;
  }
  const double* x = numbers + 3;
  const double* y = numbers + 6;
  if (!is_unit(x) || !is_unit(y) || std::fabs(dot(x, y)) > kTolerance) {
    answer.kind = CsysAnswerKind::refused;
    return answer;
  }
  answer.kind = CsysAnswerKind::ok;
  answer.origin = {numbers[0], numbers[1], numbers[2]};
  // The third row is X cross Y, which makes the system right-handed: X = (1, 0, 0) and Y = (0, 1,
  // 0) give Z = (0, 0, 1).
  answer.matrix = {x[0],
                   x[1],
                   x[2],
                   y[0],
                   y[1],
                   y[2],
                   x[1] * y[2] - x[2] * y[1],
                   x[2] * y[0] - x[0] * y[2],
                   x[0] * y[1] - x[1] * y[0]};
  return answer;
}

}  // namespace morvex::standin
