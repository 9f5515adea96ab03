// An ordered, growable list of UTF-16 lines held in one buffer. A download
// file's product block can run to millions of parameter lines; a string of
// its own for each would cost an allocation per line.
#ifndef MORVEX_DOWNLOAD_LINE_LIST_H
#define MORVEX_DOWNLOAD_LINE_LIST_H

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

class LineList {
 public:
  LineList() = default;
  LineList(std::initializer_list<std::u16string_view> lines);
  // Not explicit, so that a list can be given as the strings it holds.
  LineList(const std::vector<std::u16string>& lines);  // NOLINT(google-explicit-constructor)

  void push_back(std::u16string_view line);
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Views stay valid until the next push_back.
  std::u16string_view operator[](std::size_t index) const;
  std::u16string_view back() const { return (*this)[size() - 1]; }

  friend bool operator==(const LineList& a, const LineList& b) {
    return a.ends_ == b.ends_ && a.text_ == b.text_;
  }
  friend bool operator!=(const LineList& a, const LineList& b) { return !(a == b); }

 private:
  std::u16string text_;            // the lines, run together
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace morvex

#endif
