// The checker's output: a readable block for each file and a summary line,
// or one JSON object a line for each file.
#ifndef MORVEX_CHECKER_REPORT_H
#define MORVEX_CHECKER_REPORT_H

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "file_check.h"

namespace morvex::checker {

void write_text_block(std::ostream& out, const FileCheck& check);
void write_json_line(std::ostream& out, const FileCheck& check);

// How many files got each verdict, in the order of Verdict.
using VerdictCounts = std::array<std::size_t, 5>;
void write_summary(std::ostream& out, const VerdictCounts& counts);

}  // namespace morvex::checker

#endif
