// The checker's output in each of its formats: for each file a readable
// block (text), one line a finding as compilers print them (gcc), GitHub
// workflow commands (github), one JSON object (json) or its SARIF results
// (sarif, each as it stands in the log); and what ends the run: the summary, the catalogue's
// findings, the SARIF log.
#ifndef MORVEX_CHECKER_REPORT_H
#define MORVEX_CHECKER_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "file_check.h"
#include "report_text.h"

namespace morvex::checker {

enum class Format { text, gcc, json, sarif, github };

// The format a --format value names, or nothing.
std::optional<Format> format_named(const std::string& name);

// The version of the JSON output's layout, in its "schema" field.
inline constexpr int kJsonSchema = 2;

// What is written for one file. color: ANSI colours, for a terminal.
void write_file_report(std::ostream& out, Format format, const FileCheck& check, bool color);
std::string file_report(Format format, const FileCheck& check, bool color);

// What a file's check hands on to the end of the run: the facts the whole
// run needs (one line of text) and its report.
struct CheckedFile {
  std::string facts;
  ReportText report;
};
CheckedFile checked_file(Format format, const FileCheck& check, bool color);

// What ends the run, after every file's report (for sarif: the whole log,
// made of the files' reports).
void write_run_end(std::ostream& out, Format format, const RunTally& tally,
                   const std::vector<CatalogueFinding>& catalogue,
                   const std::vector<std::string>& file_reports, bool color);

}  // namespace morvex::checker

#endif
