// morvex-host's command line: every option, its defaults, and the bad usage
// that ends the host before anything is loaded.
#include "runner_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvex::standin {
namespace {

// Runs parse_runner_options on argument lists and checks the three things it yields: a status, the
// filled options and the text on two streams. parse() adds the program name, builds argv and
// collects all of it in one Parsed. An empty status means the host may go on with the options,
// while a number is the status to end with. The tests cover defaults, single options, tables of
// good and bad values, and the help.
struct Parsed {
  std::optional<int> status;
  RunnerOptions options;
  std::string out;
  std::string err;
};

// The list is taken by value because the program name is inserted and argv then points into its
// strings. The insertion has to come first, since it can move the strings and leave earlier
// pointers dangling. The strings die on return, so the options that the tests read afterwards must
// not refer to them.
Parsed parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "morvex-host");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  Parsed parsed;
  std::ostringstream out;
  std::ostringstream err;
  parsed.status =
      parse_runner_options(static_cast<int>(argv.size()), argv.data(), parsed.options, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(RunnerOptions, WithoutOptionsOneRunOfTheDefaultPluginOnNoPart) {
  const Parsed parsed = parse({});
  EXPECT_EQ(parsed.status, std::nullopt);
  EXPECT_EQ(parsed.options.work_part, std::nullopt);
  EXPECT_EQ(parsed.options.runs, 1);
  EXPECT_EQ(parsed.options.journal, std::nullopt);
  EXPECT_TRUE(parsed.options.fail_rules.empty());
  EXPECT_EQ(parsed.options.parameter, "");
  EXPECT_EQ(parsed.options.plugin, std::nullopt);
  EXPECT_FALSE(parsed.options.save_work);
  EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(RunnerOptions, EveryOptionReachesTheSession) {
  // "--fail" collects its values in the order given, where other options hold one value. The text
  // after "--param" begins with a dash on purpose: an option's value is taken as it stands and is
  // not read as another option.
  const Parsed parsed =
      parse({"--work", "Z:\\home\\me\\top.prt", "--runs", "3", "--journal", "calls.jsonl", "--fail",
             "UF_PART_save", "--fail", "UF_PART_open#2", "--param", "-not an option", "--plugin",
             "lib/morvex.so", "--save-work"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.work_part, "Z:\\home\\me\\top.prt");
  EXPECT_EQ(parsed.options.runs, 3);
  EXPECT_EQ(parsed.options.journal, "calls.jsonl");
  EXPECT_EQ(parsed.options.fail_rules,
            (std::vector<std::string>{"UF_PART_save", "UF_PART_open#2"}));
  EXPECT_EQ(parsed.options.parameter, "-not an option");
  EXPECT_EQ(parsed.options.plugin, "lib/morvex.so");
  EXPECT_TRUE(parsed.options.save_work);
}

// The displayed part, and the work part inside it (without --work: the
// displayed part itself); the length handed with the parameter text.
TEST(RunnerOptions, TheDisplayedPartAndTheParameterLength) {
  Parsed parsed = parse({"--display", "mould.prt", "--work", "plate.prt", "--param-length", "132"});
  ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.display_part, "mould.prt");
  EXPECT_EQ(parsed.options.work_part, "plate.prt");
  EXPECT_EQ(parsed.options.parameter_length, 132);
  parsed = parse({"--display", "mould.prt"});
  EXPECT_EQ(parsed.options.work_part, "mould.prt");
  EXPECT_EQ(parsed.options.parameter_length, std::nullopt);
  // A negative length is refused as bad usage, so the parsed length needs no check for a sign
  // later.
  EXPECT_EQ(parse({"--param-length", "-1"}).status, kCannotStart);
}

TEST(RunnerOptions, ValuesAsGivenAndTheLastOfARepeatedOption) {
  // Rows without "--runs" expect the default of 1. The count is read as decimal, so "007" gives 7,
  // and both ends of the range, 0 and 1000000, are accepted. An empty "--work" value still counts
  // as given: the option then holds an empty text, which differs from std::nullopt.
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> work_part;
    int runs;
    std::string parameter;
  } cases[] = {
      {{"--work", "a.prt", "--work", "b.prt"}, "b.prt", 1, ""},
      {{"--runs", "0"}, std::nullopt, 0, ""},
      {{"--runs", "1000000"}, std::nullopt, 1000000, ""},
      {{"--runs", "007"}, std::nullopt, 7, ""},
      {{"--runs", "2", "--runs", "5"}, std::nullopt, 5, ""},
      {{"--work=top.prt", "--runs=4"}, "top.prt", 4, ""},
      {{"--param", ""}, std::nullopt, 1, ""},
      {{"--param", "a b;$(id)"}, std::nullopt, 1, "a b;$(id)"},
      {{"--work", ""}, "", 1, ""},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ASSERT_EQ(parsed.status, std::nullopt) << parsed.err;
    EXPECT_EQ(parsed.options.work_part, c.work_part);
    EXPECT_EQ(parsed.options.runs, c.runs);
    EXPECT_EQ(parsed.options.parameter, c.parameter);
  }
}

TEST(RunnerOptions, BadUsageEndsWithStatusTwoAndSaysWhatIsWrong) {
  // "1000001" is one past the largest count accepted. "not  2" has two spaces because the refused
  // value itself starts with one. In the "--fail" row, A is the option's value and B is left over
  // as a stray argument; "yes" is stray too, as "--save-work" takes no value.
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"top.prt"}, "top.prt"},
      {{"--work"}, "--work"},
      {{"--journal"}, "--journal"},
      {{"--fail"}, "--fail"},
      {{"--param"}, "--param"},
      {{"--plugin"}, "--plugin"},
      {{"--runs"}, "--runs"},
      {{"--runs", "many"}, "not many"},
      {{"--runs", "-1"}, "not -1"},
      {{"--runs", "+2"}, "not +2"},
      {{"--runs", " 2"}, "not  2"},
      {{"--runs", "0x10"}, "not 0x10"},
      {{"--runs", "2.5"}, "not 2.5"},
      {{"--runs", "1000001"}, "not 1000001"},
      {{"--runs", ""}, "--runs"},
      {{"--fail", "A", "B"}, "B"},
      {{"--save-work", "yes"}, "yes"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(parsed.status, kCannotStart);
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err.rfind("morvex-host: ", 0), 0u) << parsed.err;
    // Only the first line is searched. The help printed after it names the options as well, so a
    // search of the whole text would find "--runs" even if the message never mentioned it.
    const std::string first_line = parsed.err.substr(0, parsed.err.find('\n'));
    EXPECT_NE(first_line.find(c.said), std::string::npos) << first_line;
    // The help follows, so the right spelling is at hand.
    EXPECT_NE(parsed.err.find("--save-work"), std::string::npos);
  }
}

TEST(RunnerOptions, HelpListsEveryOptionAndEndsAtOnce) {
  for (const std::string flag : {"--help", "-h"}) {
    // The flag comes after a valid option to show that help wins over a run already described. It
    // ends with status 0 and writes to the normal output, where bad usage writes to the error
    // stream.
    const Parsed parsed = parse({"--work", "top.prt", flag});
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.err, "");
    for (const char* option :
         {"--work PART", "--runs N", "--journal FILE", "--fail CALL", "--param TEXT",
          "--plugin LIB", "--save-work", "--help", "Exit status", "UF_UI_OK", "back"}) {
      EXPECT_NE(parsed.out.find(option), std::string::npos) << option << " in\n" << parsed.out;
    }
  }
}

}  // namespace
}  // namespace morvex::standin
