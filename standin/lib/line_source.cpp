/*
 * Joins pieces of at most 511 characters until a line break arrives, so a line may be of arbitrary
 * length and a last line without a break still counts.
 */
#include "line_source.h"

#include <cstdio>

namespace morvex::standin {

std::optional<std::string> read_stdin_line() {
  std::string line;
  char buffer[512];
  bool got_any = false;
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    got_any = true;
    line += buffer;
    if (!line.empty() && line.back() == '\n') break;
  }
  if (!got_any) return std::nullopt;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace morvex::standin
