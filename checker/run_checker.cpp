/*
 * Runs the program from command line to exit status. Options are settled first, and a bad one ends
 * the run before any file is checked; then the paths become one list of files, standard input
 * among them. check_files works through that list and calls back into run_checker, which writes or
 * keeps each report and gathers its facts. Only when all files are done do the facts yield the
 * catalogue's findings, the closing output and the status. The order matters around the workers:
 * the scratch folder and the work folders' names must be ready before they start.
 */
#include "run_checker.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "catalogue.h"
#include "common/code_page_names.h"
#include "common/terminal_text.h"
#include "common/text.h"
#include "download/version_check.h"
#include "file_check.h"
#include "file_checks.h"
#include "import_rules.h"
#include "paths.h"
#include "platform/make_platform.h"
#include "report.h"
#include "run_scratch.h"
#include "string_output.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

// The name a download file read from standard input is shown by, and the
// file name it is checked under, in the current folder.
constexpr const char* kStandardInputShown = "<stdin>";
constexpr const char* kStandardInputFile = "standard-input.dat";

// The command line as given, with the defaults. An empty code_page, at or work_folder means that
// the option was not given; format and color are still plain text here and are checked in
// run_checker after parsing.
struct Options {
  std::string code_page;
  bool json = false;
  std::string format = "text";
  std::string color = "auto";
  bool strict = false;
  std::string at;
  std::string work_folder;
  unsigned jobs = 0;
  std::vector<std::string> paths;
};

// month must be 1 to 12, as it indexes the table; parse_moment tests it first. February has 29
// days in 2000 and 2024 but 28 in 1900, which divides by 100 and not by 400.
int days_in(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Null means that the code page cannot be used and that err has been told why. run_checker calls
// this once to refuse a bad --codepage early, and again for each checker it makes.
std::unique_ptr<Platform> platform_for(const Options& options, std::ostream& err) {
  if (options.code_page.empty()) return make_platform();
  const std::optional<int> number = code_page_number(options.code_page);
  if (!number) {
    err << "morvex-check: --codepage " << options.code_page << " names no code page\n";
    return nullptr;
  }
  std::unique_ptr<Platform> platform = make_platform_for_code_page(*number);
  if (!platform) err << "morvex-check: code page " << *number << " is not available here\n";
  return platform;
}

// The progress line on a terminal standard error, cleared before each
// report when standard output is the same terminal.
class Progress {
 public:
  // With kFilesBeforeProgress at 100, a run of 100 files shows no line and one of 101 does.
  Progress(const Streams& streams, std::size_t total)
      : err_(streams.err),
        shown_(streams.err_is_terminal && total > kFilesBeforeProgress),
        shares_terminal_(streams.same_terminal),
        total_(total) {}
  // Takes the line away at the end of the block that holds the Progress, before anything that
  // follows is written.
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Before a report is written.
  void before_report() {
    if (shares_terminal_) clear();
  }
  // Told after each file, or after a worker's chunk of files: the line is
  // shown again each time the count passes another fifty.
  void done(std::size_t checked) {
    // Compares whole fifties, since a chunk can step over the multiple itself: from 48 to 53 the
    // quotient goes from 0 to 1, and the line is shown.
    const bool passed_fifty = checked / 50 != last_ / 50;
    last_ = checked;
    // On a shared terminal a line still standing is renewed at each call. Once before_report has
    // cleared it, it comes back only at the next fifty or at the last file.
    if (shown_ && (passed_fifty || checked == total_ || (shares_terminal_ && showing_))) {
      err_ << "\rmorvex-check: " << checked << " of " << total_ << " files checked" << std::flush;
      showing_ = true;
    }
  }

 private:
  void clear() {
    if (!showing_) return;
    // The line takes 32 characters besides its two numbers, so 60 blanks cover it for counts of up
    // to 14 digits each.
    err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
    showing_ = false;
  }

  std::ostream& err_;
  bool shown_;
  bool shares_terminal_;
  bool showing_ = false;
  std::size_t total_;
  std::size_t last_ = 0;
};

// Printed below the options by --help. The numbers are those of kAllImport, kSomeDoNotImport and
// kBadUsage in run_checker.h and must change with them.
const char* const kExitStatuses =
    "Exit status:\n"
    "  0  every file imports and no finding is an error (with --strict, nor a warning)\n"
    "  1  some file does not import (an update prompt counts), or some finding is an error\n"
    "     (with --strict, or a warning)\n"
    "  2  bad usage, a PATH that does not exist or cannot be searched, a check that failed\n";

}  // namespace

std::optional<LocalTime> parse_moment(const std::string& text) {
  LocalTime moment;
  // Takes a character left over after the seconds. "2024-1-02 03:04:05x" has 19 characters too,
  // but the x is read as a seventh item and the text is refused.
  char tail = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &moment.year, &moment.month,
                  &moment.day, &moment.hour, &moment.minute, &moment.second, &tail) != 6) {
    return std::nullopt;
  }
  // sscanf takes one digit for two and any run of blanks for one, so "2024-1-2   03:04:05" gets
  // this far with six items. The fixed places of the separators refuse it.
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // The month is tested before days_in uses it. 2024-02-29 passes and 2023-02-29 does not; a leap
  // second, 60, is refused.
  if (moment.month < 1 || moment.month > 12 || moment.day < 1 ||
      moment.day > days_in(moment.year, moment.month) || moment.hour < 0 || moment.hour > 23 ||
      moment.minute < 0 || moment.minute > 59 || moment.second < 0 || moment.second > 59) {
    return std::nullopt;
  }
  return moment;
}

int run_checker(int argc, const char* const* argv, Streams streams) {
  std::ostream& out = streams.out;
  std::ostream& err = streams.err;
  Options options;
  CLI::App app("Tells what an import of each download file would do.", "morvex-check");
  app.footer(kExitStatuses);
  app.set_version_flag("--version", "morvex-check " + to_utf8(kProgramVersion),
                       "the version of the import it checks with");
  app.add_option("--codepage", options.code_page,
                 "the ANSI code page of the host: a number (1252) or a name (CP1252, UTF-8); "
                 "default: on Linux MORVEX_CODEPAGE (1252 when unset), on Windows the thread's "
                 "own");
  app.add_option("--format", options.format,
                 "text (default), gcc (path:line:column: severity: message [kind]), json (one "
                 "object a line, a summary last), sarif (one SARIF 2.1.0 log), github (workflow "
                 "commands)");
  app.add_flag("--json", options.json, "the same as --format json");
  app.add_flag("--strict", options.strict, "warnings count for the exit status too");
  app.add_option("--color", options.color,
                 "never, auto (on a terminal; the default) or always: colours in text and gcc");
  app.add_option("--at", options.at,
                 "the moment of the import, \"YYYY-MM-DD hh:mm:ss\", for the new part's name; "
                 "default: now");
  app.add_option("--work-folder", options.work_folder,
                 "the folder of the work assembly; default: each download file's own");
  app.add_option("--jobs", options.jobs,
                 "check in at most N processes at once (0, the default: one a core; on Windows "
                 "the files are checked one after another)");
  app.add_option("PATH", options.paths,
                 "download files, folders searched for *.dat, or - for a download file read from "
                 "standard input (as if it lay in the current folder)")
      ->required();
  try {
    // CLI11 reports --help and --version by exceptions derived from ParseError, so their handlers
    // must stand before the one for ParseError, or both would end as bad usage.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kAllImport;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return kAllImport;
  } catch (const CLI::ParseError& error) {
    err << "morvex-check: " << error.what() << "\n"
        << "Run with --help for more information.\n";
    return kBadUsage;
  }
  std::optional<Format> format = format_named(options.format);
  if (!format) {
    err << "morvex-check: --format " << options.format
        << " is none of text, gcc, json, sarif, github\n";
    return kBadUsage;
  }
  if (options.json) {
    // options.format holds "text" even when --format was not given, so the count tells the two
    // apart: --json alone is accepted, --json --format text is refused.
    if (app.count("--format") != 0 && *format != Format::json) {
      err << "morvex-check: --json and --format " << options.format << " disagree\n";
      return kBadUsage;
    }
    format = Format::json;
  }
  bool color = false;
  if (options.color == "always") {
    color = true;
  } else if (options.color == "auto") {
    color = streams.out_is_terminal;
  } else if (options.color != "never") {
    err << "morvex-check: --color " << options.color << " is none of never, auto, always\n";
    return kBadUsage;
  }
  // These formats are read by programs, so even --color always adds no escape sequences to them. A
  // wrong --color value has been refused by now all the same.
  if (*format == Format::json || *format == Format::sarif || *format == Format::github) {
    color = false;
  }

  std::unique_ptr<Platform> platform = platform_for(options, err);
  if (!platform) return kBadUsage;
  CheckSettings settings;
  // platform_for has already refused a name without a number, so the 0 is not reached. Without
  // --codepage the setting keeps its default.
  if (!options.code_page.empty())
    settings.code_page = code_page_number(options.code_page).value_or(0);
  // The moment is taken once for the whole run, so every file is checked as if imported at the
  // same time, however long the run lasts.
  if (options.at.empty()) {
    settings.at = platform->local_time();
  } else if (const std::optional<LocalTime> moment = parse_moment(options.at)) {
    settings.at = *moment;
  } else {
    err << "morvex-check: --at " << options.at << " is not \"YYYY-MM-DD hh:mm:ss\"\n";
    return kBadUsage;
  }
  if (!options.work_folder.empty()) {
    const fs::path folder = fs::u8path(options.work_folder);
    std::error_code error;
    // The error_code overload answers false for a path that cannot be examined, where the other
    // would throw.
    if (!fs::is_directory(folder, error)) {
      err << "morvex-check: --work-folder " << options.work_folder << " is not a folder\n";
      return kBadUsage;
    }
    settings.work_folder = fs::absolute(folder, error);
  }

  // "-" is read from standard input once, wherever it stands.
  std::vector<std::string> named;
  // The named paths that are folders, kept apart for catalogue_findings; they stand in named as
  // well, to be searched.
  std::vector<std::string> folders;
  std::optional<std::size_t> standard_input_at;
  for (const std::string& path : options.paths) {
    std::error_code error;
    if (path == "-") {
      // The place is the number of paths before the first "-": 1 for "a.dat - b.dat". A later "-"
      // is passed over.
      if (!standard_input_at) standard_input_at = named.size();
      continue;
    }
    if (fs::is_directory(fs::u8path(path), error)) folders.push_back(path);
    named.push_back(path);
  }
  FoundFiles found = find_download_files(named);
  // Each problem is printed before the run gives up, so the user sees them together.
  for (const std::string& problem : found.problems) err << "morvex-check: " << problem << "\n";
  if (!found.problems.empty()) return kBadUsage;
  if (standard_input_at) {
    std::ostringstream bytes;
    // Empty input sets only the fail bit of bytes; its text is then empty, and standard input
    // still gets its place in the list.
    bytes << streams.in.rdbuf();
    std::error_code error;
    settings.standard_input = bytes.str();
    settings.standard_input_path = fs::current_path(error) / kStandardInputFile;
    // In the order given: after the files of the paths before it.
    std::size_t before = 0;
    // Counts the files of each earlier path by searching it alone. For a folder of three files,
    // then "-", then b.dat, standard input goes in at index 3. The min keeps the place inside the
    // list should the separate counts add up to more than the joint search found.
    for (std::size_t i = 0; i < *standard_input_at; ++i) {
      before += find_download_files({named[i]}).files.size();
    }
    found.files.insert(
        found.files.begin() + static_cast<std::ptrdiff_t>(std::min(before, found.files.size())),
        FoundFile{settings.standard_input_path, kStandardInputShown});
  }

  // It has served to test the code page and read the clock; the checkers get platforms of their
  // own from make_checker.
  platform.reset();
  // Made before the workers, so that its signal handling is in place when the first one starts,
  // and kept to the end of the run. The count sets how many process ids it can hold; a worker
  // beyond it would go unrecorded and not be killed on Ctrl-C.
  RunScratch scratch(workers_for(found.files.size(), options.jobs));
  settings.scratch_folder = scratch.folder();
  // Each work folder's names are listed once here, before the workers are
  // forked: they inherit them.
  settings.work_folders = std::make_shared<WorkFolders>();
  {
    // Taken after standard input has joined the list, so that its folder is covered too.
    std::vector<fs::path> natives;
    natives.reserve(found.files.size());
    for (const FoundFile& file : found.files) natives.push_back(file.native);
    settings.work_folders->take_for(natives, settings.work_folder);
  }
  std::vector<FileFacts> facts;
  std::vector<std::string> reports;  // kept for the SARIF log only
  RunTally tally;
  bool checked = false;
  bool report_lost = false;
  {
    // The block ends the Progress before the closing messages and the summary are written.
    Progress progress(streams, found.files.size());
    FileChecks checks;
    checks.make_checker = [&] {
      return std::make_unique<FileChecker>(platform_for(options, err), settings);
    };
    checks.format = [&](const FileCheck& check) { return checked_file(*format, check, color); };
    // Takes in one file's result: its facts go back from text into FileFacts, for the tally now
    // and the catalogue later. A SARIF report waits for the log that will enclose it; any other is
    // written and flushed at once.
    checks.done = [&](const CheckedFile& file) {
      facts.push_back(FileFacts::from_json(file.facts));
      tally.add(facts.back());
      if (*format == Format::sarif) {
        reports.push_back(file.report.text());
      } else {
        progress.before_report();
        // A report its scratch file no longer gives back whole is a failed
        // check, not a shorter one.
        if (!file.report.write_to(out) && out) report_lost = true;
        out.flush();
      }
    };
    checks.progress = [&](std::size_t files) { progress.done(files); };
    // The process ids kept here are what the signal handler kills and waits for. in_worker gives a
    // worker back the signal actions from before the run, so that only the program cleans up.
    checks.worker_started = [&](long pid) { scratch.worker_started(pid); };
    checks.worker_ended = [&](long pid) { scratch.worker_ended(pid); };
    checks.in_worker = [&] { scratch.in_worker(); };
    checks.not_checked = [&](const FoundFile& file, const std::string& why) {
      progress.before_report();
      // A file name may hold control characters, which would otherwise act on the terminal.
      err << "morvex-check: " << escape_control_characters(file.shown) << ": not checked: " << why
          << "\n";
    };
    checked = check_files(found.files, options.jobs, checks);
  }
  // Reports already written stay, but no summary follows them, and for sarif no log is written at
  // all.
  if (!checked || report_lost) {
    err << "morvex-check: the check of some files failed\n";
    return kBadUsage;
  }
  const std::vector<CatalogueFinding> catalogue = catalogue_findings(facts, folders);
  // Counted before write_run_end, so that the summary and the exit status take in the catalogue's
  // findings as well as the files' own.
  for (const CatalogueFinding& finding : catalogue) tally.add(finding);
  write_run_end(out, *format, tally, catalogue, reports, color);
  out.flush();
  return tally.fails(options.strict) ? kSomeDoNotImport : kAllImport;
}

}  // namespace morvex::checker
