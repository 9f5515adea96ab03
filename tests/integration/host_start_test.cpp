// morvex-host refuses to start what it cannot honour: it says why and
// exits with status 2 before the plug-in is loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

using ::testing::HasSubstr;

// Starts the host with settings it must reject, then with code pages it must accept, and judges
// each start by exit status, printed text and journaled calls. Each run gets a fresh scratch
// folder with an empty assembly as work part, so no state passes between cases through files. A
// refusal means status 2, a morvex-host line naming the rejected item and no UF_initialize; an
// accepted start means status 0 and one UF_initialize.
TEST(HostStart, WhatTheHostCannotHonourEndsItBeforeThePluginRuns) {
  const struct {
    const char* what;
    std::optional<std::string> code_page;  // MORVEX_CODEPAGE
    std::vector<std::string> arguments;
    std::string said;  // on the line morvex-host writes
  } cases[] = {
      {"a code page of no name", "bogus", {}, "MORVEX_CODEPAGE=bogus"},
      {"a code page this system cannot convert", "12345", {}, "MORVEX_CODEPAGE=12345"},
      {"a journal in a missing folder",
       std::nullopt,
       {"--journal", "gone/calls.jsonl"},
       "gone/calls.jsonl: No such file or directory"},
      {"a journal that is a folder", std::nullopt, {"--journal", "mould"}, "mould: Is a directory"},
      {"a call the plug-in never makes",
       std::nullopt,
       {"--fail", "UF_OBJ_delete_object"},
       "--fail UF_OBJ_delete_object"},
      {"a call that cannot fail", std::nullopt, {"--fail", "UF_free"}, "--fail UF_free"},
      {"another call that cannot fail",
       std::nullopt,
       {"--fail", "UF_free_string_array#1"},
       "--fail UF_free_string_array#1"},
      {"the plug-in's own entry point", std::nullopt, {"--fail", "ufusr"}, "--fail ufusr"},
      {"a rule of no form", std::nullopt, {"--fail", "UF_PART_open#0"}, "--fail UF_PART_open#0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    scratch.write("mould/top.prt", R"({"components": []})");
    if (c.code_page) setenv("MORVEX_CODEPAGE", c.code_page->c_str(), 1);
    std::vector<std::string> arguments = {"--work", "mould/top.prt"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const HostRun run = scratch.run(arguments, "");
    // The variable lives in the test's own process, so it is removed after each run; left set, it
    // would reach the later cases that name no code page.
    unsetenv("MORVEX_CODEPAGE");
    EXPECT_EQ(run.exit_code, 2) << run.output;
    // Cuts out the one line that starts at the host's prefix, so that the expected text must stand
    // there and not elsewhere in the output. If no newline follows, the length passed to substr is
    // far too large and is clamped to the end of the output.
    const std::size_t line = run.output.find("morvex-host: ");
    const std::string said = line == std::string::npos
                                 ? ""
                                 : run.output.substr(line, run.output.find('\n', line) - line);
    EXPECT_THAT(said, HasSubstr(c.said)) << run.output;
    EXPECT_EQ(run.count("UF_initialize"), 0);
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Please Select Download dat file")));
  }
}

// The host's own answers: a code page it converts, in any of its names.
TEST(HostStart, ACodePageItConvertsStartsTheSession) {
  for (const char* setting : {"", "1252", "cp1251", "GBK", "UTF-8"}) {
    SCOPED_TRACE(setting);
    Scratch scratch;
    scratch.write("mould/top.prt", R"({"components": []})");
    setenv("MORVEX_CODEPAGE", setting, 1);
    const HostRun run = scratch.run({"--work", "mould/top.prt"}, "");
    // Removed before the checks, so that later tests in this process do not inherit the last
    // setting.
    unsetenv("MORVEX_CODEPAGE");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.count("UF_initialize"), 1) << run.output;
  }
}

}  // namespace
}  // namespace morvex::integration
