/*
 * Writes escaped lines and reads trimmed answers, flushing the question before it waits so that it
 * is visible first.
 */
#include "platform/linux/console.h"

#include "common/terminal_text.h"

namespace morvex {
namespace {

std::string trim_blanks(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

void Console::write_line(std::string_view text) {
  const std::string shown = escape_control_characters(text);
  std::fwrite(shown.data(), 1, shown.size(), out_);
  std::fputc('\n', out_);
}

std::optional<std::string> Console::ask() {
  std::fputs("  answer: ", out_);
  std::fflush(out_);
  std::optional<std::string> line = answers_.next_line();
  if (!line) {
    // The "answer: " line is still open here, so this text completes it.
    write_line("(end of input)");
    flush();
    return std::nullopt;
  }
  // The line is echoed as it was read, blanks included; only the returned answer is trimmed.
  if (!answers_.is_terminal()) write_line(*line);
  flush();
  return trim_blanks(*line);
}

void Console::flush() { std::fflush(out_); }

}  // namespace morvex
