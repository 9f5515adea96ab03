// Where the console's answers come from: one answer per line, typed at a
// terminal or read from an answer script.
#ifndef MORVEX_NATIVE_LINE_SOURCE_H
#define MORVEX_NATIVE_LINE_SOURCE_H

#include <memory>
#include <optional>
#include <string>

namespace morvex {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end (LF or CR LF), or nothing at the end
  // of the input.
  virtual std::optional<std::string> next_line() = 0;
  // Whether the terminal already shows what is typed, so that an answer
  // needs no echo.
  virtual bool is_terminal() const = 0;
};

// One line of standard input without its line end (LF or CR LF), or
// nothing at the end of the input. Read with C stdio only and never past
// the line asked for: the plug-in's console dialogs and the stand-in host
// read their answers from the same stream.
std::optional<std::string> read_stdin_line();

// Standard input as a LineSource, a line at a time by read_stdin_line.
std::unique_ptr<LineSource> make_stdin_line_source();

}  // namespace morvex

#endif
