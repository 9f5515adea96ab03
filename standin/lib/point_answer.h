// What a designer answers at the console point dialog.
#ifndef MORVEX_STANDIN_POINT_ANSWER_H
#define MORVEX_STANDIN_POINT_ANSWER_H

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace morvex::standin {

enum class PointAnswerKind {
  ok,    // "X Y Z", or an empty line: the point as it stands
  pick,  // "pick X Y Z", or "pick" alone
  done,  // "done", "cancel", or the end of input
  back,  // "back"
  fail,  // "fail": the dialog itself fails
  not_understood
};

struct PointAnswer {
  PointAnswerKind kind = PointAnswerKind::not_understood;
  std::optional<std::array<double, 3>> point;  // none: keep the current one
};

// The words of an answer line: separated by blanks, tabs or commas.
std::vector<std::string> answer_words(const std::string& line);
// A word as a finite number; nothing when it is none.
std::optional<double> answer_number(const std::string& word);

// Numbers are separated by blanks or commas; words ignore letter case.
PointAnswer parse_point_answer(const std::optional<std::string>& line);

}  // namespace morvex::standin

#endif
