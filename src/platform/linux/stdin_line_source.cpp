/*
 * Reads answers from standard input line by line, without their line ends, and notes once at
 * construction whether the input is a terminal.
 */
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/line_source.h"

namespace morvex {
namespace {

class StdinLineSource final : public LineSource {
 public:
  StdinLineSource() : terminal_(isatty(fileno(stdin)) == 1) {}
  ~StdinLineSource() override { std::free(buffer_); }
  StdinLineSource(const StdinLineSource&) = delete;
  StdinLineSource& operator=(const StdinLineSource&) = delete;

  std::optional<std::string> next_line() override {
    // getline allocates buffer_ and enlarges it as needed, so it is reused between calls and
    // released with free.
    const ssize_t length = getline(&buffer_, &capacity_, stdin);
    if (length < 0) return std::nullopt;
    std::string line(buffer_, static_cast<std::size_t>(length));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // "yes\r\n" gives "yes"; an empty line gives an empty string, not nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  bool is_terminal() const override { return terminal_; }

 private:
  bool terminal_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace

std::unique_ptr<LineSource> make_stdin_line_source() { return std::make_unique<StdinLineSource>(); }

}  // namespace morvex
