// An ordered, growable list of UTF-16 lines held in one buffer. A download
// file's product block can run to millions of parameter lines; a string of
// its own for each would cost an allocation per line.
//
// The lines are spans of the buffer. The line reader writes each line
// straight into the room behind the last one (room()), and push_back, handed
// a view of what stands there, takes it as a line as it stands: nothing is
// copied, and what the reader skipped (line ends, outer white space) is no
// part of any line.
#ifndef MORVEX_DOWNLOAD_LINE_LIST_H
#define MORVEX_DOWNLOAD_LINE_LIST_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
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
  LineList(const LineList& other);
  LineList& operator=(const LineList& other);
  LineList(LineList&& other) noexcept;
  LineList& operator=(LineList&& other) noexcept;
  ~LineList() = default;

  // Appends the line. A view of the room, or of a line already held, is
  // taken where it stands; any other text is copied in.
  void push_back(std::u16string_view line);
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  // Views stay valid until the buffer grows: a push_back that copies, or
  // room().
  std::u16string_view operator[](std::size_t index) const {
    const Span span = spans_[index];
    return std::u16string_view(text_.get() + span.offset, span.length);
  }
  std::u16string_view back() const { return (*this)[size() - 1]; }

  // The room behind the last line, for `written + more` units, of which the
  // first `written`, written there before, are kept when it grows. What
  // stands there is no line until push_back is handed a view of it.
  char16_t* room(std::size_t written, std::size_t more);
  // Makes the buffer hold `units` units behind the last line without
  // growing again; the memory is only reserved, not touched.
  void reserve_room(std::size_t units);

  friend bool operator==(const LineList& a, const LineList& b);
  friend bool operator!=(const LineList& a, const LineList& b) { return !(a == b); }

 private:
  // Offsets and lengths count units; a list holds at most 2^32 - 1 units.
  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };

  void grow(std::size_t keep, std::size_t capacity);

  std::unique_ptr<char16_t[]> text_;  // the lines, and the room behind them
  std::size_t used_ = 0;              // where the room begins
  std::size_t capacity_ = 0;
  std::vector<Span> spans_;
};

}  // namespace morvex

#endif
