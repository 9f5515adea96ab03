#include "run_checker.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "common/code_page_names.h"
#include "file_check.h"
#include "file_checks.h"
#include "import_rules.h"
#include "paths.h"
#include "platform/make_platform.h"
#include "report.h"
#include "string_output.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

struct Options {
  std::string code_page;
  bool json = false;
  std::string at;
  std::string work_folder;
  unsigned jobs = 0;
  std::vector<std::string> paths;
};

int days_in(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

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

class Progress {
 public:
  Progress(std::ostream& err, bool shown, std::size_t total)
      : err_(err), shown_(shown && total > kFilesBeforeProgress), total_(total) {}
  ~Progress() {
    if (shown_) err_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void done(std::size_t checked) {
    if (shown_ && (checked % 50 == 0 || checked == total_)) {
      err_ << "\rmorvex-check: " << checked << " of " << total_ << " files checked" << std::flush;
    }
  }

 private:
  std::ostream& err_;
  bool shown_;
  std::size_t total_;
};

}  // namespace

std::optional<LocalTime> parse_moment(const std::string& text) {
  LocalTime moment;
  char tail = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &moment.year, &moment.month,
                  &moment.day, &moment.hour, &moment.minute, &moment.second, &tail) != 6) {
    return std::nullopt;
  }
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  if (moment.month < 1 || moment.month > 12 || moment.day < 1 ||
      moment.day > days_in(moment.year, moment.month) || moment.hour < 0 || moment.hour > 23 ||
      moment.minute < 0 || moment.minute > 59 || moment.second < 0 || moment.second > 59) {
    return std::nullopt;
  }
  return moment;
}

int run_checker(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                bool err_is_terminal) {
  Options options;
  CLI::App app("Tells what an import of each download file would do.", "morvex-check");
  app.add_option("--codepage", options.code_page,
                 "the ANSI code page of the host: a number (1252) or a name (CP1252, UTF-8); "
                 "default: this system's own");
  app.add_flag("--json", options.json, "one JSON object a line for each file");
  app.add_option("--at", options.at,
                 "the moment of the import, \"YYYY-MM-DD hh:mm:ss\", for the new part's name; "
                 "default: now");
  app.add_option("--work-folder", options.work_folder,
                 "the folder of the work assembly; default: each download file's own");
  app.add_option("--jobs", options.jobs,
                 "check in at most N processes at once (default: one a core; on Windows the "
                 "files are checked one after another)");
  app.add_option("PATH", options.paths, "download files, or folders searched for *.dat")
      ->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kAllImport;
  } catch (const CLI::ParseError& error) {
    err << "morvex-check: " << error.what() << "\n"
        << "Run with --help for more information.\n";
    return kBadUsage;
  }

  std::unique_ptr<Platform> platform = platform_for(options, err);
  if (!platform) return kBadUsage;
  CheckSettings settings;
  if (!options.code_page.empty())
    settings.code_page = code_page_number(options.code_page).value_or(0);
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
    if (!fs::is_directory(folder, error)) {
      err << "morvex-check: --work-folder " << options.work_folder << " is not a folder\n";
      return kBadUsage;
    }
    settings.work_folder = fs::absolute(folder, error);
  }

  const FoundFiles found = find_download_files(options.paths);
  for (const std::string& problem : found.problems) err << "morvex-check: " << problem << "\n";
  if (!found.problems.empty()) return kBadUsage;

  platform.reset();
  VerdictCounts counts{};
  bool checked = false;
  {
    Progress progress(err, err_is_terminal, found.files.size());
    FileChecks checks;
    checks.make_checker = [&] {
      return std::make_unique<FileChecker>(platform_for(options, err), settings);
    };
    checks.format = [&](const FileCheck& check) {
      StringOutput text;
      if (options.json) {
        write_json_line(text, check);
      } else {
        write_text_block(text, check);
        text << "\n";
      }
      return text.take();
    };
    checks.done = [&](Verdict verdict, const std::string& text) {
      ++counts[static_cast<std::size_t>(verdict)];
      out << text;
    };
    checks.progress = [&](std::size_t files) { progress.done(files); };
    checked = check_files(found.files, options.jobs, checks);
  }
  if (!checked) {
    err << "morvex-check: the check of some files failed\n";
    return kBadUsage;
  }
  if (!options.json) write_summary(out, counts);
  out.flush();
  // Placing more of an item already there is an import that goes well.
  return counts[static_cast<std::size_t>(Verdict::imports)] +
                     counts[static_cast<std::size_t>(Verdict::reuses)] ==
                 found.files.size()
             ? kAllImport
             : kSomeDoNotImport;
}

}  // namespace morvex::checker
