// The expressions the host was sent, one for each expression line of a
// file, which may hold millions of them: the first thousand kept in memory,
// the rest in a scratch file, and read back one at a time in the order they
// were added.
#ifndef MORVEX_CHECKER_SENT_EXPRESSIONS_H
#define MORVEX_CHECKER_SENT_EXPRESSIONS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvex::checker {

// A text as the host receives it; nothing when the conversion failed and
// the host was handed a null pointer.
using Received = std::optional<std::u16string>;

struct SentExpression {
  std::uint32_t line = 0;  // from 1
  std::u16string text;     // as the file gives it
  // What the host receives, when it is not the text itself.
  std::shared_ptr<const Received> other_sent;
  Received sent() const { return other_sent ? *other_sent : Received(text); }
};

class SentExpressions {
 public:
  SentExpressions() = default;
  SentExpressions(SentExpressions&&) noexcept = default;
  SentExpressions& operator=(SentExpressions&&) noexcept = default;
  SentExpressions(const SentExpressions&) = delete;
  SentExpressions& operator=(const SentExpressions&) = delete;
  ~SentExpressions() = default;

  // Throws std::runtime_error when the scratch file cannot be made or
  // written.
  void push_back(const SentExpression& expression);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The k-th, read from the start: for a few look-ups, not for a walk.
  SentExpression operator[](std::size_t k) const;

  // Reads the expressions back in order; one walk at a time.
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = SentExpression;
    using difference_type = std::ptrdiff_t;
    using pointer = const SentExpression*;
    using reference = const SentExpression&;

    const_iterator() = default;
    const_iterator(const SentExpressions* list, std::size_t index);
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
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

   private:
    const SentExpressions* list_ = nullptr;
    std::size_t index_ = 0;
    const SentExpression* current_ = nullptr;
    SentExpression read_;  // the current one when it came from the file
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {nullptr, count_}; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Reads the next record at the file's position into expression.
  void read_next(SentExpression& expression) const;
  // Where the walk reaches the k-th: in memory, or read from the file.
  const SentExpression* at(std::size_t k, SentExpression& read) const;
  void rewind() const;

  std::vector<SentExpression> first_;
  std::unique_ptr<std::FILE, Closer> file_;  // those after the first
  std::size_t count_ = 0;
};

}  // namespace morvex::checker

#endif
