/*
 * Turns the arguments of morvex-host into a RunnerOptions, or into an exit status when no session
 * is to run. CLI11 parses most values into local strings; only after a successful parse are those
 * that were given copied or converted into the caller's options, so an optional there stays empty
 * when its argument is absent. The fail rules, the parameter text and the two flags are bound to
 * the caller's struct directly. Counts are checked as text during the parse, which lets the later
 * conversions to int go without error handling.
 */
#include "runner_options.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace morvex::standin {
namespace {

// The bound shared by --runs and --param-length. It is well inside the range of int, so a count
// that passed check_count fits std::stoi.
constexpr int kMostRuns = 1000000;

// A count in plain decimal digits, as a designer types it: no sign, no
// blanks, no other base.
std::string check_count(const std::string& text) {
  unsigned count = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, nor a minus for an unsigned, so " 5" and
  // "-1" fail at their first character. It stops at the first character that is no digit: for
  // "12x" stop points at the x and differs from end. A number too large for unsigned comes back as
  // an error rather than wrapped.
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  if (text.empty() || error != std::errc() || stop != end || count > kMostRuns) {
    return "takes a count from 0 to " + std::to_string(kMostRuns) + ", not " + text;
  }
  // CLI11 reads an empty string from a validator as success and other text as the error message.
  return {};
}

}  // namespace

std::optional<int> parse_runner_options(int argc, const char* const* argv, RunnerOptions& options,
                                        std::ostream& out, std::ostream& err) {
  CLI::App app("Runs the Morvex plug-in as NX runs a user function, on the stand-in host.",
               "morvex-host");
  app.footer(
      "Typically: morvex-host --work top.prt < answers.txt\n"
      "Answers are read from standard input one per line, by the plug-in's dialogs and\n"
      "by the host's point dialog, which answers as NX: X Y Z or an empty line (the\n"
      "current point) is response 2 (UF_UI_OK), pick X Y Z response 1\n"
      "(UF_UI_PICK_RESPONSE), done or the end of input response 3 (UF_UI_CANCEL),\n"
      "back response 4 (UF_UI_BACK); fail makes the dialog itself fail. Positions are\n"
      "typed as picked on screen, in the displayed part. The selection dialog takes\n"
      "the instance name of a component of the work part; back, done or the end of\n"
      "input end it.\n"
      "Exit status: 0 after a normal session, 1 when --save-work could not save,\n"
      "2 when the host could not start (options, a MORVEX_CODEPAGE it cannot\n"
      "convert, a journal it cannot write, a --fail rule it cannot keep, work part,\n"
      "plug-in), with the reason.");
  // An option given twice takes its last value, a rule given twice applies twice.
  std::string work_part;
  std::string display_part;
  std::string parameter_length;
  std::string journal;
  std::string plugin;
  // Starts from the default in the struct, because this text is converted back at the end whether
  // or not --runs was given.
  std::string runs = std::to_string(options.runs);
  // The pointer is kept because a CLI11 option tests true once it was given on the command line;
  // the string alone cannot tell that.
  CLI::Option* work = app.add_option("--work", work_part,
                                     "open this part file (native or Windows path) as the work "
                                     "part; without it no part is open")
                          ->type_name("PART");
  CLI::Option* display =
      app.add_option("--display", display_part,
                     "open this part file and display it; the part given to --work is then the "
                     "displayed part or a component of it at any depth, made the work part as NX "
                     "makes it (without --display the work part is displayed)")
          ->type_name("PART");
  app.add_option("--runs", runs, "invoke the plug-in N times in one session (default 1)")
      ->type_name("N")
      ->check(CLI::Validator([](std::string& text) { return check_count(text); }, ""));
  CLI::Option* journal_option =
      app.add_option("--journal", journal, "write every host call as one JSON object a line")
          ->type_name("FILE");
  // Takes one value per --fail. A vector option would otherwise go on collecting the words that
  // follow it. take_all keeps the rules of repeated options in the order given.
  app.add_option("--fail", options.fail_rules,
                 "make a host call fail: NAME (every call) or NAME#K (its K-th call only), a call "
                 "the plug-in makes but UF_free and UF_free_string_array; may be given more than "
                 "once")
      ->type_name("CALL")
      ->allow_extra_args(false)
      ->take_all();
  app.add_option("--param", options.parameter, "the parameter text handed to ufusr (default empty)")
      ->type_name("TEXT");
  CLI::Option* length_option =
      app.add_option("--param-length", parameter_length,
                     "the length handed to ufusr with the parameter text, padded with NULs to it "
                     "(default: the text's own length)")
          ->type_name("N")
          ->check(CLI::Validator([](std::string& text) { return check_count(text); }, ""));
  CLI::Option* plugin_option =
      app.add_option("--plugin", plugin,
                     "the plug-in library (default: the plug-in beside morvex-host)")
          ->type_name("LIB");
  app.add_flag("--undo", options.undo,
               "after the invocations, undo to the last visible undo mark as Edit > Undo does "
               "(before --save-work saves)");
  app.add_flag("--save-work", options.save_work, "save the work part to its file at the end");
  for (CLI::Option* option : app.get_options()) {
    // By default CLI11 rejects a second use of a one-value option; with TakeLast, "--runs 2 --runs
    // 5" means 5. --fail fills a vector and expects more than one value, so it is passed over here
    // and keeps take_all.
    if (option->get_expected_max() == 1)
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "morvex-host: " << error.what() << "\n" << app.help();
    return kCannotStart;
  }
  if (*work) options.work_part = work_part;
  if (*display) options.display_part = display_part;
  // The text is known to be digits of at most 1000000 here, so stoi does not throw.
  if (*length_option) options.parameter_length = std::stoi(parameter_length);
  // Has to follow both copies above. With --display top.prt alone, top.prt becomes the work part
  // as well; with both given, --work stands.
  if (options.display_part && !options.work_part) options.work_part = options.display_part;
  if (*journal_option) options.journal = journal;
  if (*plugin_option) options.plugin = plugin;
  options.runs = std::stoi(runs);
  return std::nullopt;
}

}  // namespace morvex::standin
