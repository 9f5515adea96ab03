/*
 * Serves standard input as a LineSource. The object holds only the terminal answer, taken once at
 * construction; each line comes straight from the shared stdin stream through read_stdin_line.
 */
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "native/line_source.h"

namespace morvex {
namespace {

bool stdin_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(fileno(stdin)) == 1;
#endif
}

class StdinLineSource final : public LineSource {
 public:
  StdinLineSource() : terminal_(stdin_is_terminal()) {}

  std::optional<std::string> next_line() override { return read_stdin_line(); }
  bool is_terminal() const override { return terminal_; }

 private:
  bool terminal_;
};

}  // namespace

std::optional<std::string> read_stdin_line() {
  std::string line;
  int c = std::getc(stdin);
  // Only an end met before any character answers nothing: a blank line gives empty text.
  if (c == EOF) return std::nullopt;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = std::getc(stdin);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::unique_ptr<LineSource> make_stdin_line_source() { return std::make_unique<StdinLineSource>(); }

}  // namespace morvex
