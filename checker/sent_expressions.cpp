#include "sent_expressions.h"

#include <stdexcept>

namespace morvex::checker {
namespace {

// A record: the line, the text's length in UTF-16 units and the text, then
// what the host received: 0 the text itself, 1 nothing (a null pointer), or
// 2, a length and a text of its own.
enum : std::uint8_t { kSentAsGiven = 0, kSentNothing = 1, kSentOther = 2 };

void write_all(std::FILE* file, const void* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file) != size) {
    throw std::runtime_error("the scratch file of the expressions cannot be written");
  }
}

void read_all(std::FILE* file, void* data, std::size_t size) {
  if (size != 0 && std::fread(data, 1, size, file) != size) {
    throw std::runtime_error("the scratch file of the expressions cannot be read");
  }
}

void write_text(std::FILE* file, const std::u16string& text) {
  const auto units = static_cast<std::uint32_t>(text.size());
  write_all(file, &units, sizeof units);
  write_all(file, text.data(), text.size() * sizeof(char16_t));
}

std::u16string read_text(std::FILE* file) {
  std::uint32_t units = 0;
  read_all(file, &units, sizeof units);
  std::u16string text(units, u'\0');
  read_all(file, text.data(), text.size() * sizeof(char16_t));
  return text;
}

}  // namespace

// Kept in memory; the rest, on many expression lines, go to the file.
constexpr std::size_t kKeptInMemory = 1024;

void SentExpressions::push_back(const SentExpression& expression) {
  if (first_.size() < kKeptInMemory) {
    first_.push_back(expression);
    ++count_;
    return;
  }
  if (!file_) {
    file_.reset(std::tmpfile());
    if (!file_) throw std::runtime_error("no scratch file can be made for the expressions");
  }
  std::FILE* file = file_.get();
  // A walk leaves the position elsewhere.
  if (std::fseek(file, 0, SEEK_END) != 0) {
    throw std::runtime_error("the scratch file of the expressions cannot be written");
  }
  write_all(file, &expression.line, sizeof expression.line);
  write_text(file, expression.text);
  std::uint8_t kind = kSentAsGiven;
  if (expression.other_sent) kind = *expression.other_sent ? kSentOther : kSentNothing;
  write_all(file, &kind, sizeof kind);
  if (kind == kSentOther) write_text(file, **expression.other_sent);
  ++count_;
}

void SentExpressions::rewind() const {
  if (std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    throw std::runtime_error("the scratch file of the expressions cannot be read");
  }
}

void SentExpressions::read_next(SentExpression& expression) const {
  std::FILE* file = file_.get();
  read_all(file, &expression.line, sizeof expression.line);
  expression.text = read_text(file);
  std::uint8_t kind = kSentAsGiven;
  read_all(file, &kind, sizeof kind);
  expression.other_sent.reset();
  if (kind == kSentNothing) expression.other_sent = std::make_shared<const Received>();
  if (kind == kSentOther) expression.other_sent = std::make_shared<const Received>(read_text(file));
}

const SentExpression* SentExpressions::at(std::size_t k, SentExpression& read) const {
  if (k < first_.size()) return &first_[k];
  if (k == first_.size()) rewind();
  read_next(read);
  return &read;
}

SentExpression SentExpressions::operator[](std::size_t k) const {
  if (k >= count_) throw std::out_of_range("no such expression");
  if (k < first_.size()) return first_[k];
  SentExpression expression;
  for (std::size_t i = first_.size(); i <= k; ++i) at(i, expression);
  return expression;
}

SentExpressions::const_iterator::const_iterator(const SentExpressions* list, std::size_t index)
    : list_(list), index_(index) {
  if (list_ == nullptr) return;
  if (index_ >= list_->count_) {
    index_ = list_->count_;
    return;
  }
  current_ = list_->at(index_, read_);
}

SentExpressions::const_iterator& SentExpressions::const_iterator::operator++() {
  ++index_;
  if (list_ != nullptr && index_ < list_->count_) current_ = list_->at(index_, read_);
  return *this;
}

}  // namespace morvex::checker
