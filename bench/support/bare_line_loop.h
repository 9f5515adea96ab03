// The references for reading a download file: the same bytes from the same
// kind of file, split at line feeds, with as little else as each names.
#ifndef MORVEX_BENCH_SUPPORT_BARE_LINE_LOOP_H
#define MORVEX_BENCH_SUPPORT_BARE_LINE_LOOP_H

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace morvex::bench {

struct BareLineCount {
  std::size_t lines = 0;
  std::size_t bytes = 0;  // line bytes, line feeds not counted
};

// Reads the file to its end in blocks of 64 KiB, copying each line into a
// reused byte string (no conversion, no trimming, nothing kept).
BareLineCount read_lines_bare(SequentialFile& file);

// The lines kept packed instead: all their units in one buffer that grows
// by doubling, and where each line ends. The floor of a record that holds
// its lines that way.
struct PackedLines {
  std::unique_ptr<char16_t[]> units;
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::vector<std::size_t> ends;
};
PackedLines read_lines_packed(SequentialFile& file);

// A growing array of plain values whose block grows with realloc: a large
// block is moved by remapping its pages, not copied, so that the old and the
// new block are never both in memory.
template <typename T>
class GrowingArray {
 public:
  GrowingArray() = default;
  ~GrowingArray() { std::free(data_); }
  GrowingArray(GrowingArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowingArray(const GrowingArray&) = delete;
  GrowingArray& operator=(const GrowingArray&) = delete;
  GrowingArray& operator=(GrowingArray&&) = delete;

  // Room for `more` values behind the last; answers where they go.
  T* make_room(std::size_t more) {
    if (size_ + more > capacity_) {
      const std::size_t capacity = std::max(2 * capacity_, size_ + more + 4096);
      T* grown = static_cast<T*>(std::realloc(data_, capacity * sizeof(T)));
      if (grown == nullptr) throw std::bad_alloc();
      data_ = grown;
      capacity_ = capacity;
    }
    return data_ + size_;
  }
  // Room for `capacity` values in all, taken at once.
  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    T* grown = static_cast<T*>(std::realloc(data_, capacity * sizeof(T)));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
  }
  void push_back(T value) {
    *make_room(1) = value;
    ++size_;
  }
  void resize_within_room(std::size_t size) { size_ = size; }
  T* data() { return data_; }
  std::size_t size() const { return size_; }
  T back() const { return data_[size_ - 1]; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct WidenedLines {
  GrowingArray<char16_t> units;
  GrowingArray<std::size_t> ends;
};

// The floors of any reader, from the same blocks of 64 KiB and without a
// copy of each line:
// (a) only finding the line feeds with memchr, and counting the lines;
std::size_t count_line_ends(SequentialFile& file);
// (b) finding them and widening every other byte straight from the block to
// one UTF-16 unit in one buffer that is kept, with where each line ends:
// the least a reader that holds the lines as UTF-16 must do. Its room is
// reserved once for the file's size, as the reader reserves its own.
WidenedLines read_lines_widened(SequentialFile& file);

}  // namespace morvex::bench

#endif
