#include "download/line_list.h"

namespace morvex {

LineList::LineList(std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) push_back(line);
}

LineList::LineList(const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines) push_back(line);
}

void LineList::push_back(std::u16string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

std::u16string_view LineList::operator[](std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::u16string_view(text_).substr(begin, ends_[index] - begin);
}

}  // namespace morvex
