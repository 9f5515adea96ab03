// The console point dialog: one answer line a call, the state carried over.
#include <unistd.h>

#include <cstdio>
#include <deque>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Feeds scripted console answers to UF_UI_point_construct and checks its result, the response code
// and the point after each call. The members are the call's in and out arguments, so within one
// test they carry over from one pick() to the next, while each test starts again from a new
// object. A test queues lines with answer(), calls pick() and reads the members. The stdin test
// drops the queue and feeds the process's real stdin through a pipe.
class PointDialog : public StandinTest {
 protected:
  int pick() {
    char cue[] = "Select Positioning Point!";
    return UF_UI_point_construct(cue, &method, &point_tag, point, &response);
  }
  int method = 0;
  tag_t point_tag = NULL_TAG;
  double point[3] = {0, 0, 0};
  int response = 2;
};

// The responses are NX's: 1 UF_UI_PICK_RESPONSE, 2 UF_UI_OK (a constructed
// point), 3 UF_UI_CANCEL, 4 UF_UI_BACK.
TEST_F(PointDialog, EachAnswerGivesItsResponseAndTheStateCarriesOver) {
  struct Case {
    std::optional<std::string> line;
    bool result_is_zero;
    int response;
    std::array<double, 3> point;  // afterwards
  };
  // The rows depend on their order. "pick 4,5, 6" leaves (4, 5, 6), "-1.5e1\t0 2" then sets (-15,
  // 0, 2), and the rows after it bring no coordinates, so they must leave that point alone.
  const Case cases[] = {
      {"10 20 30", true, 2, {10, 20, 30}}, {"", true, 2, {10, 20, 30}},  // the point as it stands
      {"pick 4,5, 6", true, 1, {4, 5, 6}}, {"-1.5e1\t0 2", true, 2, {-15, 0, 2}},
      {"PICK", true, 1, {-15, 0, 2}},      {"done", true, 3, {-15, 0, 2}},
      {"cancel", true, 3, {-15, 0, 2}},    {std::nullopt, true, 3, {-15, 0, 2}},  // end of input
      {"back", true, 4, {-15, 0, 2}},      {"Back", true, 4, {-15, 0, 2}},
      {"fail", false, 4, {-15, 0, 2}},
  };
  for (const Case& c : cases) {
    answer({c.line});
    const int result = pick();
    const std::string shown = c.line ? *c.line : "(end)";
    EXPECT_EQ(result == 0, c.result_is_zero) << shown;
    EXPECT_EQ(response, c.response) << shown;
    const std::array<double, 3> now = {point[0], point[1], point[2]};
    EXPECT_EQ(now, c.point) << shown;
    EXPECT_TRUE(answers.empty()) << shown << ": one line a call";
  }
}

TEST_F(PointDialog, AnAnswerItDoesNotUnderstandIsAskedAgain) {
  for (const char* junk :
       {"here", "1 2", "1 2 3 4", "1 2 x", "pick 1 2", "apply 1 2 3", "back 1 2 3"}) {
    // One pick() must pass over the junk, take "7 8 9" and stop. Of three queued lines one is then
    // left, which the size check below confirms.
    answer({std::string(junk), std::string("7 8 9"), std::string("done")});
    EXPECT_EQ(pick(), 0) << junk;
    EXPECT_EQ(response, 2) << junk;
    EXPECT_EQ(point[0], 7) << junk;
    EXPECT_EQ(answers.size(), 1u) << junk;
  }
}

TEST_F(PointDialog, TheCueAndTheAnswerAreShownWithControlCharactersEscaped) {
  answer({std::string("\x1b[2J"), std::string("done")});
  char cue[] = "Pick\x1b[8m";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(UF_UI_point_construct(cue, &method, &point_tag, point, &response), 0);
  const std::string shown = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("[NX] Point dialog: Pick\\x1b[8m\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[NX]   answer: \\x1b[2J\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
}

#ifndef _WIN32
// The plug-in's console dialogs read the same stdin: the host takes one
// line and leaves the rest where they can read it.
TEST_F(PointDialog, StdinIsReadOneLineAtATime) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const char script[] = "1 2 3\r\nnext answer\n";
  // The length leaves out the literal's closing zero byte, which is no part of the script.
  ASSERT_EQ(::write(pipe_ends[1], script, sizeof script - 1),
            static_cast<ssize_t>(sizeof script - 1));
  // With the last write end closed, the reader meets end of input after the script; otherwise the
  // final pick() would wait forever.
  close(pipe_ends[1]);
  const int saved_stdin = dup(0);
  ASSERT_EQ(dup2(pipe_ends[0], 0), 0);
  close(pipe_ends[0]);
  set_line_source(nullptr);  // the default: stdin

  EXPECT_EQ(pick(), 0);
  EXPECT_EQ(point[2], 3);
  char rest[64] = {};
  // Reads through the same stdio stream as a console dialog would, so a host that took more than
  // its own line would show up here.
  EXPECT_NE(std::fgets(rest, sizeof rest, stdin), nullptr);
  EXPECT_STREQ(rest, "next answer\n");
  EXPECT_EQ(pick(), 0);
  EXPECT_EQ(response, 3) << "the end of input ends placement";

  dup2(saved_stdin, 0);
  close(saved_stdin);
  // The end-of-file mark stays on the stream even after the descriptor is restored, so it is
  // cleared for later readers.
  clearerr(stdin);
}
#endif

}  // namespace
}  // namespace morvex::standin::testing
