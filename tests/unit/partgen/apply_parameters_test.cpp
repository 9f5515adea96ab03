/*
 * Fixes the calls apply_parameters makes to the host and their order: open the clone, rename it,
 * send one edit for each leading line, update once. The host is a strict mock, so a call that no
 * test expects, such as an edit made from one of the nine closing lines, is a failure. A
 * successful run hands back an OpenCopy that closes the part when it is dropped, so the tests
 * expect that close and the return to the earlier display as the last calls. The failure tests
 * check that the same cleanup happens on the way out and what the designer is told.
 */
#include "partgen/apply_parameters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/text.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MockHost;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Matcher;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;
using ::testing::Throw;

constexpr tag_t kWorkPart = 3;
constexpr tag_t kCopy = 11;
// Two backslashes stand before the file name, and the host must be sent the path exactly so.
const std::u16string kClonePath = u"C:\\A\\\\PLATE_0107093005.prt";
const std::u16string kNewPartPath = u"C:\\A\\\\Zu_P1_0107093005.prt";

// expressions, then the two reserved lines and the seven tail fields
std::vector<std::u16string> parameter_lines(std::vector<std::u16string> expressions) {
  // These nine are always added, so n expressions make n + 9 lines: three give 12.
  for (const char16_t* rest : {u"R1=0", u"R2=0", u"ISSET", u"TYPE", u"photo.jpg", u"Plate",
                               u"Brand", u"1.2311", u"3 days"}) {
    expressions.emplace_back(rest);
  }
  return expressions;
}

// The match is case-sensitive and needs the equals sign: in dodo= only the second do is followed
// by one, which gives doddo=. A do= in the value is changed too. A second pass would change the
// line again (ddo=5 becomes dddo=5), so a line must be rewritten just once.
TEST(RewriteExpression, DoublesTheDBeforeEveryDoEquals) {
  const struct {
    std::u16string line, sent;
  } cases[] = {
      {u"do=5", u"ddo=5"},
      {u"Hdo=5", u"Hddo=5"},
      {u"ddo=5", u"dddo=5"},
      {u"x=do=1", u"x=ddo=1"},
      {u"do=do=2", u"ddo=ddo=2"},
      {u"Do=5", u"Do=5"},
      {u"DO=5", u"DO=5"},
      {u"dodo=", u"doddo="},
      {u"do", u"do"},
      {u"", u""},
      {u"L=40", u"L=40"},
      {u"d=o=", u"d=o="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite_expression(c.line), c.sent) << to_utf8(c.line);
  }
}

class ApplyParameters : public ::testing::Test {
 protected:
  // The work part is also the displayed part by default, so the cleanup needs set_display_part
  // alone. A set_work_part would fail the strict mock.
  ApplyParameters() { expect_display_part(kWorkPart); }
  // The part displayed when the copy is opened.
  void expect_display_part(tag_t part) {
    // Made before a test opens its InSequence, this stays outside the order and may be asked at
    // any point. A newer expectation wins over an older one, so a test can name another part.
    EXPECT_CALL(host, ask_display_part()).WillRepeatedly(Return(part));
  }
  Outcome<OpenCopy> apply(const std::vector<std::u16string>& lines) {
    return apply_parameters(host, kWorkPart, kClonePath, kNewPartPath, lines);
  }
  // What the designer is to be told when there is no copy; empty when
  // there is one.
  std::u16string told(const std::vector<std::u16string>& lines) {
    const Outcome<OpenCopy> copy = apply(lines);
    return copy ? std::u16string() : copy.failure().text();
  }
  void expect_open_and_rename() {
    EXPECT_CALL(host, part_open(kClonePath)).WillOnce(Return(OpenedPart{0, kCopy}));
    EXPECT_CALL(host, part_rename(kCopy, kNewPartPath)).WillOnce(Return(0));
  }
  // The copy handed back is closed unsaved when it is dropped.
  void expect_copy_abandoned() {
    EXPECT_CALL(host, part_close(kCopy, CloseScope{1}, CloseMode{1}));
    EXPECT_CALL(host, set_display_part(kWorkPart));
  }

  StrictMock<MockHost> host;
};

// Without expressions there is no edit, yet the session is still updated.
TEST_F(ApplyParameters, NineLinesEditNothingAndUpdateOnce) {
  InSequence in_order;
  expect_open_and_rename();
  EXPECT_CALL(host, update_session()).WillOnce(Return(0));
  // Expected before the run although it happens last: the copy is dropped at the end of the test,
  // after its part was compared.
  expect_copy_abandoned();
  const Outcome<OpenCopy> copy = apply(parameter_lines({}));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->part(), kCopy);
}

TEST_F(ApplyParameters, EditsTheLeadingLinesInOrderRewrittenAndRefusalsSkipped) {
  InSequence in_order;
  expect_open_and_rename();
  // An answer other than 0 is a refused edit. The lines after it are still sent, and no message is
  // expected.
  EXPECT_CALL(host, edit_expression(std::u16string(u"D=6"))).WillOnce(Return(1));
  EXPECT_CALL(host, edit_expression(std::u16string(u"Hddo=2"))).WillOnce(Return(0));
  // An empty line is sent like the others, so positions in the list and edits stay in step.
  EXPECT_CALL(host, edit_expression(std::u16string())).WillOnce(Return(1));
  EXPECT_CALL(host, update_session()).WillOnce(Return(0));
  expect_copy_abandoned();
  const std::vector<std::u16string> lines = parameter_lines({u"D=6", u"Hdo=2", u""});
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_TRUE(apply(lines));
  EXPECT_EQ(lines[1], u"Hdo=2");
}

// Whoever watches the import learns which line each edit sends, just
// before the host is sent it.
TEST_F(ApplyParameters, EachEditIsToldTheLineItSendsFirst) {
  ::testing::MockFunction<void(std::size_t)> editing_line;
  InSequence in_order;
  expect_open_and_rename();
  // The number is the line's position in the list, from 0. Two calls are expected for eleven
  // lines, so the nine closing ones are not told.
  EXPECT_CALL(editing_line, Call(0u));
  EXPECT_CALL(host, edit_expression(std::u16string(u"D=6"))).WillOnce(Return(1));
  EXPECT_CALL(editing_line, Call(1u));
  EXPECT_CALL(host, edit_expression(std::u16string(u"Hddo=2"))).WillOnce(Return(0));
  EXPECT_CALL(host, update_session()).WillOnce(Return(0));
  expect_copy_abandoned();
  EXPECT_TRUE(apply_parameters(host, kWorkPart, kClonePath, kNewPartPath,
                               parameter_lines({u"D=6", u"Hdo=2"}), {},
                               editing_line.AsStdFunction()));
}

TEST_F(ApplyParameters, AFailedUpdateIsReportedThenEverythingRecomputed) {
  InSequence in_order;
  expect_open_and_rename();
  EXPECT_CALL(host, edit_expression(std::u16string(u"L=40"))).WillOnce(Return(0));
  // A failed update does not fail the import: the copy is still handed back below.
  EXPECT_CALL(host, update_session()).WillOnce(Return(17));
  // The typed matcher picks the overload for fixed text, as message also takes wide text.
  EXPECT_CALL(host, message(Matcher<const char*>(StrEq("Wrong Paramaters!"))));
  EXPECT_CALL(host, update_all_features()).WillOnce(Return(0));
  expect_copy_abandoned();
  const Outcome<OpenCopy> copy = apply(parameter_lines({u"L=40"}));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->part(), kCopy);
}

TEST_F(ApplyParameters, AFailedOpenClosesWhatWasOpenedAndGoesBackToTheWorkPart) {
  // An open counts as done only with result 0 and a tag. The first case has a tag in spite of its
  // error, so that part must be closed; the other two have nothing to close.
  const OpenedPart failed_opens[] = {{5, kCopy}, {0, NULL_TAG}, {5, NULL_TAG}};
  for (const OpenedPart& opened : failed_opens) {
    SCOPED_TRACE(::testing::Message() << "result " << opened.result << ", tag " << opened.part);
    InSequence in_order;
    EXPECT_CALL(host, part_open(kClonePath)).WillOnce(Return(opened));
    if (opened.part != NULL_TAG)
      EXPECT_CALL(host, part_close(opened.part, CloseScope{1}, CloseMode{1}));
    EXPECT_CALL(host, set_display_part(kWorkPart));
    EXPECT_EQ(told(parameter_lines({u"L=40"})),
              u"The cloned part could not be opened: " + kClonePath);
    ::testing::Mock::VerifyAndClearExpectations(&host);
    // Clearing the mock dropped the fixture's answer as well, so the next round needs it again.
    expect_display_part(kWorkPart);
  }
}

// The work part a component of the displayed mould: opening the copy
// displays it, so the mould is displayed again after and the work part set
// inside it again, as the designer had them.
TEST_F(ApplyParameters, TheDisplayedAssemblyAndItsWorkPartAreGivenBack) {
  constexpr tag_t kMould = 40;
  expect_display_part(kMould);
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "abandoned");
    InSequence in_order;
    expect_open_and_rename();
    EXPECT_CALL(host, update_session()).WillOnce(Return(0));
    EXPECT_CALL(host, part_close(kCopy, CloseScope{saved ? 0 : 1}, CloseMode{1}));
    // The displayed part comes back first and the work part second, since the latter is set inside
    // the former.
    EXPECT_CALL(host, set_display_part(kMould));
    EXPECT_CALL(host, set_work_part(kWorkPart));
    Outcome<OpenCopy> copy = apply(parameter_lines({}));
    ASSERT_TRUE(copy);
    if (saved) copy->close_saved();
    // After close_saved this must do nothing, and so must the drop at the end of the round: one
    // part_close is expected in either case.
    copy->close_unsaved();
  }
}

TEST_F(ApplyParameters, AFailedRenameAbandonsTheCopy) {
  InSequence in_order;
  EXPECT_CALL(host, part_open(kClonePath)).WillOnce(Return(OpenedPart{0, kCopy}));
  // After a failed rename neither an edit nor an update may follow, although the list holds L=40.
  EXPECT_CALL(host, part_rename(kCopy, kNewPartPath)).WillOnce(Return(1));
  EXPECT_CALL(host, part_close(kCopy, CloseScope{1}, CloseMode{1}));
  EXPECT_CALL(host, set_display_part(kWorkPart));
  EXPECT_EQ(told(parameter_lines({u"L=40"})),
            u"The new part could not be named " + kNewPartPath + u"; nothing was saved.");
}

TEST_F(ApplyParameters, AThrowingEditLeavesNoCopyOpen) {
  InSequence in_order;
  expect_open_and_rename();
  // The exception reaches the caller, but the copy is closed while the stack unwinds.
  EXPECT_CALL(host, edit_expression(_)).WillOnce(Throw(std::runtime_error("host gone")));
  expect_copy_abandoned();
  EXPECT_THROW(static_cast<void>(apply(parameter_lines({u"L=40"}))), std::runtime_error);
}

}  // namespace
}  // namespace morvex
