// An output stream that writes into a string of its own, handed over at
// the end without a copy: a file's report of many lines is held once.
#ifndef MORVEX_CHECKER_STRING_OUTPUT_H
#define MORVEX_CHECKER_STRING_OUTPUT_H

#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

namespace morvex::checker {

class StringOutputBuffer final : public std::streambuf {
 public:
  std::string take() { return std::move(text_); }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      text_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* from, std::streamsize count) override {
    text_.append(from, static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::string text_;
};

class StringOutput final : public std::ostream {
 public:
  StringOutput() : std::ostream(nullptr) { rdbuf(&buffer_); }
  StringOutput(const StringOutput&) = delete;
  StringOutput& operator=(const StringOutput&) = delete;
  ~StringOutput() override = default;

  // What was written; the stream is empty after.
  std::string take() { return buffer_.take(); }

 private:
  StringOutputBuffer buffer_;
};

}  // namespace morvex::checker

#endif
