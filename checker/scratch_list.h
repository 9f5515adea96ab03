// A list of records that may run to millions (one for each expression line
// of a download file, one for each attribute the host was sent): the first
// thousand kept in memory, the rest in a scratch file, and read back one at
// a time in the order they were added.
//
// A record type says how it is written and read by a specialisation of
// ScratchRecord with two static functions, write(std::FILE*, const T&) and
// read(std::FILE*, T&), built from the helpers below.
#ifndef MORVEX_CHECKER_SCRATCH_LIST_H
#define MORVEX_CHECKER_SCRATCH_LIST_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace morvex::checker {

template <typename T>
struct ScratchRecord;

// The helpers throw std::runtime_error when the scratch file cannot be
// written or read.
void scratch_write(std::FILE* file, const void* data, std::size_t size);
void scratch_read(std::FILE* file, void* data, std::size_t size);
void scratch_write_text(std::FILE* file, const std::u16string& text);
std::u16string scratch_read_text(std::FILE* file);
// An optional text: a flag, then the text when there is one.
void scratch_write_text(std::FILE* file, const std::optional<std::u16string>& text);
void scratch_read_text(std::FILE* file, std::optional<std::u16string>& text);
std::FILE* scratch_file();

template <typename T>
class ScratchList {
 public:
  // Kept in memory; the rest go to the file.
  static constexpr std::size_t kKeptInMemory = 1024;

  ScratchList() = default;
  ScratchList(ScratchList&&) noexcept = default;
  ScratchList& operator=(ScratchList&&) noexcept = default;
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  ~ScratchList() = default;

  // Throws std::runtime_error when the scratch file cannot be made or
  // written.
  void push_back(T record) {
    if (first_.size() < kKeptInMemory) {
      first_.push_back(std::move(record));
      ++count_;
      return;
    }
    if (!file_) file_.reset(scratch_file());
    // A walk leaves the position elsewhere; a seek costs a flush and calls
    // to the system, so it is made only after one.
    if (!at_end_ && std::fseek(file_.get(), 0, SEEK_END) != 0) {
      throw std::runtime_error("the scratch file cannot be written");
    }
    at_end_ = true;
    ScratchRecord<T>::write(file_.get(), record);
    ++count_;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The k-th, read from the start: for a few look-ups, not for a walk.
  T operator[](std::size_t k) const {
    if (k >= count_) throw std::out_of_range("no such record");
    if (k < first_.size()) return first_[k];
    T record;
    for (std::size_t i = first_.size(); i <= k; ++i) at(i, record);
    return record;
  }
  T back() const { return (*this)[count_ - 1]; }

  // Reads the records back in order; one walk at a time.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const ScratchList* list, std::size_t index) : list_(list), index_(index) {
      if (list_ == nullptr) return;
      if (index_ >= list_->count_) {
        index_ = list_->count_;
        return;
      }
      current_ = list_->at(index_, read_);
    }
    // A copy points at its own copy of what was read from the file.
    const_iterator(const const_iterator& other)
        : list_(other.list_), index_(other.index_), current_(other.current_), read_(other.read_) {
      if (other.current_ == &other.read_) current_ = &read_;
    }
    const_iterator& operator=(const const_iterator& other) {
      if (this != &other) {
        list_ = other.list_;
        index_ = other.index_;
        read_ = other.read_;
        current_ = other.current_ == &other.read_ ? &read_ : other.current_;
      }
      return *this;
    }
    ~const_iterator() = default;
    reference operator*() const { return *current_; }
    pointer operator->() const { return current_; }
    const_iterator& operator++() {
      ++index_;
      if (list_ != nullptr && index_ < list_->count_) current_ = list_->at(index_, read_);
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

   private:
    const ScratchList* list_ = nullptr;
    std::size_t index_ = 0;
    const T* current_ = nullptr;
    T read_;  // the current one when it came from the file
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {nullptr, count_}; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Where the walk reaches the k-th: in memory, or read from the file.
  const T* at(std::size_t k, T& read) const {
    if (k < first_.size()) return &first_[k];
    if (k == first_.size()) {
      at_end_ = false;
      if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
        throw std::runtime_error("the scratch file cannot be read");
      }
    }
    ScratchRecord<T>::read(file_.get(), read);
    return &read;
  }

  std::vector<T> first_;
  std::unique_ptr<std::FILE, Closer> file_;  // those after the first
  std::size_t count_ = 0;
  mutable bool at_end_ = false;  // the file's position is at its end
};

}  // namespace morvex::checker

#endif
