/*
 * Checks how a web address is handed to xdg-open and when it is only shown. The tests put a fake
 * xdg-open on PATH that records its arguments in a file, call open_address, compare the printed
 * lines, and then wait for or look for that file. PATH and MORVEX_NO_OPEN decide the outcome, so
 * each test sets both before the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/console_platform.h"
#include "platform_test_support.h"

namespace morvex {
namespace {

class OpenAddress : public ::testing::Test {
 protected:
  OpenAddress()
      : platform_(std::make_unique<testing::ScriptedLines>(std::deque<std::string>{}),
                  output_.file(), 1252) {}

  // An xdg-open that writes each of its arguments on a line of a file.
  void install_fake_xdg_open() {
    const std::string script = folder_ / "xdg-open";
    // printf repeats its format for each argument, so an address split in two would show as two
    // lines. The list is written under another name and then renamed, so a waiting test never
    // reads half of it.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$@\" > '" << (folder_ / "args.tmp") << "'\n"
                          << "mv '" << (folder_ / "args.tmp") << "' '" << (folder_ / "args")
                          << "'\n";
    // The stream above was a temporary and has closed the script by now; Linux will not run a file
    // that is still open for writing.
    chmod(script.c_str(), 0755);
  }

  // What the fake xdg-open was given; it runs on its own, so wait for it.
  std::optional<std::string> arguments_received() {
    // Waits up to about ten seconds, 1000 tries of 10 ms, and returns nothing if the file never
    // appears, which fails the caller's comparison.
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(folder_ / "args");
      if (in) {
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  testing::TempFolder folder_;
  testing::CapturedOutput output_;
  ConsolePlatform platform_;
};

TEST_F(OpenAddress, StartsXdgOpenWithTheAddressAsOneArgument) {
  install_fake_xdg_open();
  // The fake's folder comes first so that it is found before a real xdg-open; the system folders
  // stay on PATH because the script needs mv.
  testing::ScopedEnvironment path("PATH", folder_.path() + ":/usr/bin:/bin");
  // Unset explicitly, since a value from the surrounding environment would keep anything from
  // being started.
  testing::ScopedEnvironment allowed("MORVEX_NO_OPEN", std::nullopt);
  // The blank, semicolon, pipe and "$(id)" would each mean something to a shell; they must arrive
  // unchanged in one argument.
  const std::u16string address = u"https://example.com/a b;echo x|$(id)";
  platform_.open_address(address);
  EXPECT_EQ(output_.text(), "[open] https://example.com/a b;echo x|$(id)\n  started: xdg-open\n");
  EXPECT_EQ(arguments_received(), "https://example.com/a b;echo x|$(id)\n");
  // The process started in between is reaped: nothing is left for us to wait for.
  errno = 0;
  // A result of -1 with ECHILD says that no child is left at all; 0 would mean that one is still
  // running.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenAddress, TakesTheFirstXdgOpenOnPathThatCanRun) {
  install_fake_xdg_open();
  // Earlier on PATH: a folder without one and a file of that name that may not be run.
  testing::TempFolder earlier;
  // If this one were run after all, it would leave a file "wrong", which the last check looks for.
  earlier.write_file("xdg-open", "#!/bin/sh\ntouch '" + (folder_ / "wrong") + "'\n");
  chmod((earlier / "xdg-open").c_str(), 0644);
  testing::ScopedEnvironment path(
      "PATH", "/nonexistent:" + earlier.path() + ":" + folder_.path() + ":/bin");
  testing::ScopedEnvironment allowed("MORVEX_NO_OPEN", std::nullopt);
  platform_.open_address(u"https://x.test/");
  EXPECT_EQ(output_.text(), "[open] https://x.test/\n  started: xdg-open\n");
  EXPECT_EQ(arguments_received(), "https://x.test/\n");
  // Checked only after the right script has delivered its arguments, when the choice between the
  // two has long been made.
  EXPECT_FALSE(std::ifstream(folder_ / "wrong").good());
}

TEST_F(OpenAddress, OnlyShowsTheAddressWhenXdgOpenMayNotOrCannotRun) {
  install_fake_xdg_open();
  // An empty MORVEX_NO_OPEN counts as set, as the second case shows. An address that begins with
  // "-" is held back because xdg-open would take it for an option.
  const struct {
    std::string path;
    std::optional<std::string> no_open;
    std::u16string address;
    std::string shown;
  } cases[] = {
      {folder_.path(), "1", u"https://x.test/", "  not started: MORVEX_NO_OPEN is set\n"},
      {folder_.path(), "", u"https://x.test/", "  not started: MORVEX_NO_OPEN is set\n"},
      {"/nonexistent", std::nullopt, u"https://x.test/",
       "  not started: xdg-open is not on PATH\n"},
      {folder_.path(), std::nullopt, u"--help", "  not started: the address begins with \"-\"\n"},
  };
  for (const auto& c : cases) {
    // Each case gets its own output and platform, so the whole text can be compared without the
    // lines of earlier cases.
    testing::CapturedOutput output;
    ConsolePlatform platform(std::make_unique<testing::ScriptedLines>(std::deque<std::string>{}),
                             output.file(), 1252);
    testing::ScopedEnvironment path("PATH", c.path);
    testing::ScopedEnvironment no_open("MORVEX_NO_OPEN", c.no_open);
    platform.open_address(c.address);
    EXPECT_EQ(output.text(),
              "[open] " + std::string(c.address.begin(), c.address.end()) + "\n" + c.shown);
  }
  std::ifstream started(folder_ / "args");
  EXPECT_FALSE(started.good()) << "xdg-open ran";
}

}  // namespace
}  // namespace morvex
