// The terminal side of the console dialogs: writes their texts and reads
// one answer per line, so that a scripted session's transcript shows every
// dialog followed by the answer it was given.
#ifndef MORVEX_PLATFORM_LINUX_CONSOLE_H
#define MORVEX_PLATFORM_LINUX_CONSOLE_H

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "native/line_source.h"

namespace morvex {

class Console {
 public:
  // Neither is owned; both must outlive the console.
  Console(LineSource& answers, std::FILE* out) : answers_(answers), out_(out) {}

  // Writes the UTF-8 text and a line feed. The text comes from outside (a
  // download file, a path, an answer), so its control characters are
  // written escaped, as \x1b.
  void write_line(std::string_view text);
  // Shows "  answer: " and reads the answer, trimmed of blanks at both
  // ends. At a terminal the typing completes the line; otherwise the answer
  // is written after it. Nothing at the end of the input, shown as
  // "(end of input)".
  std::optional<std::string> ask();
  void flush();

 private:
  LineSource& answers_;
  std::FILE* out_;
};

}  // namespace morvex

#endif
