// An ordered, growable list of UTF-16 lines held in one buffer. A download
// file's product block can run to millions of parameter lines; a string of
// its own for each would cost an allocation per line.
//
// The lines are spans of the buffer. The line reader widens the file's
// bytes straight into the room behind the last line (buffer()), and
// push_back, handed a view of what stands there, takes it as a line as it
// stands: nothing is copied, and what lies between the lines (line ends,
// outer white space, lines not kept) is skipped.
#ifndef MORVEX_DOWNLOAD_LINE_LIST_H
#define MORVEX_DOWNLOAD_LINE_LIST_H

#include <cstddef>
#include <cstdint>
#include <functional>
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
  void push_back(std::u16string_view line) {
    const std::less_equal<const char16_t*> at_or_before;
    const char16_t* room = text_.get() + used_;
    const char16_t* room_end = text_.get() + capacity_;
    if (!line.empty() && text_ != nullptr && at_or_before(room, line.data()) &&
        at_or_before(line.data(), room_end) &&
        line.size() <= static_cast<std::size_t>(room_end - line.data())) {
      // Written into the room: kept where it stands.
      const std::size_t offset = static_cast<std::size_t>(line.data() - text_.get());
      spans_.push_back(span(offset, line.size()));
      used_ = offset + line.size();
      return;
    }
    push_back_elsewhere(line);
  }
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  // Views stay valid until the buffer grows: a push_back that copies, or
  // buffer().
  std::u16string_view operator[](std::size_t index) const {
    const std::uint64_t span = spans_[index];
    return std::u16string_view(text_.get() + (span & 0xFFFFFFFFu),
                               static_cast<std::size_t>(span >> 32));
  }
  std::u16string_view back() const { return (*this)[size() - 1]; }

  // For a reader that writes lines into the room: where the room begins,
  // and the buffer from its first unit, grown where needed to hold `size`
  // units in all, of which the first `keep` (lines and room alike) are kept.
  // What stands in the room is no line until push_back is handed a view of
  // it.
  std::size_t room_begin() const { return used_; }
  const char16_t* buffer() const { return text_.get(); }
  char16_t* buffer(std::size_t keep, std::size_t size) {
    if (size > capacity_) grow(keep, size);
    return text_.get();
  }
  // Makes the buffer hold `units` units behind the last line, and `lines`
  // further lines, without growing again; the memory is only reserved,
  // not touched.
  void reserve_room(std::size_t units, std::size_t lines = 0);

  friend bool operator==(const LineList& a, const LineList& b);
  friend bool operator!=(const LineList& a, const LineList& b) { return !(a == b); }

 private:
  // A line's offset in the low half, its length in the high half, both
  // counting units: a list holds at most 2^32 - 1 units.
  static std::uint64_t span(std::size_t offset, std::size_t length) {
    return static_cast<std::uint64_t>(offset) | static_cast<std::uint64_t>(length) << 32;
  }

  void push_back_elsewhere(std::u16string_view line);
  // Grows the buffer to hold at least `needed` units, keeping its first
  // `keep`.
  void grow(std::size_t keep, std::size_t needed);

  std::unique_ptr<char16_t[]> text_;  // the lines, and the room behind them
  std::size_t used_ = 0;              // where the room begins
  std::size_t capacity_ = 0;
  std::vector<std::uint64_t> spans_;
};

}  // namespace morvex

#endif
