#include "entry/session_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <utility>

#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using ::testing::_;
using ::testing::InSequence;
using testing::MemoryPlatform;
using testing::MockHost;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;

TEST(SessionFrame, RefusedSessionShowsNothingAndIsNotClosed) {
  StrictMock<MockHost> host;
  MemoryPlatform platform;
  // A non-zero answer means no session was opened, so a call to terminate would fail on the strict
  // host.
  EXPECT_CALL(host, initialize()).WillOnce(Return(1));
  run_session(host, platform);
  EXPECT_TRUE(platform.file_dialogs.empty());
}

// The session is open by now, so it must be closed although nothing is imported. The main window
// is not asked for, as no dialog will need an owner.
TEST(SessionFrame, NoWorkPartOnlyAsksToOpenOne) {
  StrictMock<MockHost> host;
  MemoryPlatform platform;
  InSequence order;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(NULL_TAG));
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(StrEq("Please open prt file!"))));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
  EXPECT_TRUE(platform.file_dialogs.empty());
}

// The import's dialogs are owned by NX's main window, asked for once the
// import is to run; where NX answers none they have no owner.
TEST(SessionFrame, WithAWorkPartTheImportRunsOwnedByNxsWindowAndTheSessionIsClosed) {
  // Only the address matters: it stands for a window and is never read.
  int nx_window = 0;
  for (void* window : {static_cast<void*>(&nx_window), static_cast<void*>(nullptr)}) {
    StrictMock<MockHost> host;
    MemoryPlatform platform;  // no answer: the file dialog is cancelled
    InSequence order;
    EXPECT_CALL(host, initialize()).WillOnce(Return(0));
    EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
    EXPECT_CALL(host, default_parent()).WillOnce(Return(window));
    EXPECT_CALL(host, terminate());
    // The stale owner matters most in the null case: the dialog must then be shown with no owner,
    // not with the one left over.
    platform.set_dialog_owner(&platform);  // what an earlier invocation left
    run_session(host, platform);
    // One dialog proves that the import really started.
    EXPECT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_THAT(platform.shown_with_owner, ::testing::ElementsAre(window));
  }
}

// The button's import runs in the same frame: the several-files button's
// own dialog, the others the one-file dialog.
TEST(SessionFrame, TheImportRunIsTheOneTheButtonAsksFor) {
  for (const ImportKind kind : {ImportKind::single, ImportKind::oriented, ImportKind::several}) {
    ::testing::NiceMock<MockHost> host;
    MemoryPlatform platform;  // no answer: the dialog is cancelled
    ON_CALL(host, ask_work_part()).WillByDefault(Return(7u));
    EXPECT_CALL(host, terminate());
    run_session(host, platform, kind);
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    EXPECT_EQ(platform.file_dialogs[0].title, kind == ImportKind::several
                                                  ? u"Please Select Download dat files"
                                                  : u"Please Select Download dat file");
  }
}

// A platform whose file dialog throws the error it was made with.
template <typename Error>
class ThrowingPlatform : public MemoryPlatform {
 public:
  // The type is a template parameter so that the throw keeps the exact type; held as a base class,
  // the error would be sliced.
  explicit ThrowingPlatform(Error error) : error_(std::move(error)) {}
  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    throw error_;
  }

 private:
  Error error_;
};

// Expects the given text exactly and before terminate, so the user is told while the session is
// still open.
template <typename Error>
void expect_told_and_closed(Error error, const char* told) {
  StrictMock<MockHost> host;
  ThrowingPlatform<Error> platform(std::move(error));
  InSequence order;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
  EXPECT_CALL(host, default_parent()).WillOnce(Return(nullptr));
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(StrEq(told))));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
}

// The user is told in plain words, never in a library's own text.
TEST(SessionFrame, NothingThrownLeavesItAndTheSessionIsStillClosed) {
  constexpr char kOutOfMemory[] = "Morvex stopped the import: out of memory.";
  constexpr char kInternal[] = "Morvex stopped the import: an internal error occurred.";
  expect_told_and_closed(std::bad_alloc(), kOutOfMemory);
  // This type derives from std::bad_alloc, so it gets the same text as running out of memory.
  expect_told_and_closed(std::bad_array_new_length(), kOutOfMemory);
  // The library's text must not reach the user: the exact match accepts only the general sentence.
  expect_told_and_closed(std::length_error("basic_string::_M_create"), kInternal);
  expect_told_and_closed(
      std::out_of_range("basic_string::substr: __pos (which is 9) > this->size()"), kInternal);
  expect_told_and_closed(std::runtime_error("dialog"), kInternal);
  // An int is no std::exception, so a handler for that class alone would let it through.
  expect_told_and_closed(42, kInternal);
}

// The first error leads to a message, and that message throws as well. The session must still be
// closed, and an exception that left run_session would fail the test.
TEST(SessionFrame, AThrowingMessageDoesNotEscapeEither) {
  StrictMock<MockHost> host;
  ThrowingPlatform<std::runtime_error> platform(std::runtime_error("dialog"));
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
  EXPECT_CALL(host, default_parent()).WillOnce(Return(nullptr));
  // The text is left open here, since what counts is what follows the throw.
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(_)))
      .WillOnce(::testing::Throw(std::bad_alloc()));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
}

}  // namespace
}  // namespace morvex
