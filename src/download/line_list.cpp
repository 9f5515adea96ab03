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
  copy.reserve_room(units, other.size());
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

void LineList::push_back_elsewhere(std::u16string_view line) {
  const char16_t* const text = text_.get();
  if (line.empty()) {
    spans_.push_back(span(used_, 0));
  } else if (lies_within(line.data(), line.size(), text, text + used_)) {
    // A line's text, shared.
    spans_.push_back(span(static_cast<std::size_t>(line.data() - text), line.size()));
  } else if (lies_within(line.data(), 0, text, text + capacity_)) {
    // Part held, part in the room: copied out first, as growing moves both.
    const std::u16string copy(line);
    push_back(copy);
  } else {
    std::copy(line.begin(), line.end(), buffer(used_, used_ + line.size()) + used_);
    spans_.push_back(span(used_, line.size()));
    used_ += line.size();
  }
}

void LineList::reserve_room(std::size_t units, std::size_t lines) {
  if (used_ + units > capacity_) grow(used_, used_ + units);
  spans_.reserve(spans_.size() + lines);
}

void LineList::grow(std::size_t keep, std::size_t needed) {
  if (needed > kLargestText) throw std::length_error("LineList: too much text");
  const std::size_t capacity =
      std::min(std::max({needed, 2 * capacity_, kSmallestBuffer}), kLargestText);
  // Left uninitialised: no unit is read before it is written, and pages of
  // the room that are never written are never touched.
  std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
  std::copy_n(text_.get(), keep, grown.get());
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
