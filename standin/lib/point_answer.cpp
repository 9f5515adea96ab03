/*
 * Turns one line typed at the point dialog into a kind of answer and, when coordinates were given,
 * a point. The line is split into words; the words that must stand alone are tried first, then a
 * leading "pick" is taken off, and what is left must be exactly three finite numbers. Input that
 * fits none of this keeps the default kind, not_understood.
 */
#include "point_answer.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/case_rule.h"
#include "common/text.h"

namespace morvex::standin {

std::vector<std::string> answer_words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
      // Runs of separators yield no empty words: "1,, 2" gives "1" and "2".
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::optional<double> answer_number(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // The whole word must be used up, so "12mm" is refused at its "m". The last test refuses "inf",
  // "nan" and overflowing input such as "1e999", which strtod itself accepts.
  if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

PointAnswer parse_point_answer(const std::optional<std::string>& line) {
  PointAnswer answer;
  if (!line) {
    answer.kind = PointAnswerKind::done;
    return answer;
  }
  std::vector<std::string> words = answer_words(*line);
  if (words.empty()) {
    answer.kind = PointAnswerKind::ok;
    return answer;
  }
  const std::u16string first = decode_utf8(words[0]);
  if (words.size() == 1 &&
      (equal_ignoring_case(first, u"done") || equal_ignoring_case(first, u"cancel"))) {
    answer.kind = PointAnswerKind::done;
    return answer;
  }
  if (words.size() == 1 && equal_ignoring_case(first, u"back")) {
    answer.kind = PointAnswerKind::back;
    return answer;
  }
  if (words.size() == 1 && equal_ignoring_case(first, u"fail")) {
    answer.kind = PointAnswerKind::fail;
    return answer;
  }
  PointAnswerKind kind = PointAnswerKind::ok;
  if (equal_ignoring_case(first, u"pick")) {
    kind = PointAnswerKind::pick;
    words.erase(words.begin());
    if (words.empty()) {
      answer.kind = kind;
      return answer;
    }
  }
  // The answer still has its default kind here. The local kind is copied only once all three
  // numbers are read, so "pick 1 2" is not_understood and not a pick without a point.
  if (words.size() != 3) return answer;
  std::array<double, 3> point{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> value = answer_number(words[i]);
    if (!value) return answer;
    point[i] = *value;
  }
  answer.kind = kind;
  answer.point = point;
  return answer;
}

}  // namespace morvex::standin
