#include "download/line_list.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace morvex {
namespace {

constexpr std::size_t kLargestText = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kSmallestBuffer = 256;

// Whether [begin, begin + size) lies within [first, last); judged with the
// total order of pointers, as the text may lie in any other object.
bool lies_within(const char16_t* begin, std::size_t size, const char16_t* first,
                 const char16_t* last) {
  const std::less_equal<const char16_t*> at_or_before;
  return first != nullptr && at_or_before(first, begin) && at_or_before(begin, last) &&
         size <= static_cast<std::size_t>(last - begin);
}

}  // namespace

LineList::LineList(std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view line : lines) push_back(line);
}

LineList::LineList(const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines) push_back(line);
}

LineList::LineList(const LineList& other) { *this = other; }

LineList& LineList::operator=(const LineList& other) {
  if (this == &other) return *this;
  // Copied line by line: the copy leaves out what lay between the lines.
  LineList copy;
  std::size_t units = 0;
  for (std::size_t i = 0; i < other.size(); ++i) units += other[i].size();
  copy.reserve_room(units);
  copy.spans_.reserve(other.size());
  for (std::size_t i = 0; i < other.size(); ++i) copy.push_back(other[i]);
  return *this = std::move(copy);
}

LineList::LineList(LineList&& other) noexcept
    : text_(std::move(other.text_)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      spans_(std::move(other.spans_)) {
  other.spans_.clear();
}

LineList& LineList::operator=(LineList&& other) noexcept {
  text_ = std::move(other.text_);
  used_ = std::exchange(other.used_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  spans_ = std::move(other.spans_);
  other.spans_.clear();
  return *this;
}

void LineList::push_back(std::u16string_view line) {
  const char16_t* const text = text_.get();
  std::size_t offset = used_;
  std::size_t used = used_;
  if (line.empty()) {
    // Nothing to keep.
  } else if (lies_within(line.data(), line.size(), text, text + used_)) {
    offset = static_cast<std::size_t>(line.data() - text);  // shares a line's text
  } else if (lies_within(line.data(), line.size(), text + used_, text + capacity_)) {
    offset = static_cast<std::size_t>(line.data() - text);  // written into the room
    used = offset + line.size();
  } else if (lies_within(line.data(), 0, text, text + capacity_)) {
    // Part held, part in the room: copied out first, as growing moves both.
    const std::u16string copy(line);
    push_back(copy);
    return;
  } else {
    used = used_ + line.size();
    if (used > kLargestText) throw std::length_error("LineList: too much text");
    std::copy(line.begin(), line.end(), room(0, line.size()));
  }
  if (used > kLargestText) throw std::length_error("LineList: too much text");
  spans_.push_back(
      Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(line.size())});
  used_ = used;
}

char16_t* LineList::room(std::size_t written, std::size_t more) {
  const std::size_t needed = used_ + written + more;
  if (needed > capacity_) grow(written, std::max({needed, 2 * capacity_, kSmallestBuffer}));
  return text_.get() + used_;
}

void LineList::reserve_room(std::size_t units) {
  if (used_ + units > capacity_) grow(0, used_ + units);
}

void LineList::grow(std::size_t keep, std::size_t capacity) {
  // Left uninitialised: no unit is read before it is written, and pages of
  // the room that are never written are never touched.
  std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
  std::copy_n(text_.get(), used_ + keep, grown.get());
  text_ = std::move(grown);
  capacity_ = capacity;
}

bool operator==(const LineList& a, const LineList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace morvex
