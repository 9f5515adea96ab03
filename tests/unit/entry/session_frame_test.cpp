#include "entry/session_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "mock_host.h"
#include "scripted_platform.h"

namespace morvex {
namespace {

using ::testing::_;
using ::testing::InSequence;
using testing::MockHost;
using ::testing::Return;
using testing::ScriptedPlatform;
using ::testing::StrEq;
using ::testing::StrictMock;

TEST(SessionFrame, RefusedSessionShowsNothingAndIsNotClosed) {
  StrictMock<MockHost> host;
  ScriptedPlatform platform;
  EXPECT_CALL(host, initialize()).WillOnce(Return(1));
  run_session(host, platform);
  EXPECT_TRUE(platform.file_dialogs.empty());
}

TEST(SessionFrame, NoWorkPartOnlyAsksToOpenOne) {
  StrictMock<MockHost> host;
  ScriptedPlatform platform;
  InSequence order;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(NULL_TAG));
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(StrEq("Please open prt file!"))));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
  EXPECT_TRUE(platform.file_dialogs.empty());
}

TEST(SessionFrame, WithAWorkPartTheImportRunsAndTheSessionIsClosed) {
  StrictMock<MockHost> host;
  ScriptedPlatform platform;  // no answer: the file dialog is cancelled
  InSequence order;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
  EXPECT_EQ(platform.file_dialogs.size(), 1u);
}

// A platform whose file dialog throws what it is given.
template <typename Error>
class ThrowingPlatform : public ScriptedPlatform {
 public:
  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    throw Error("dialog");
  }
};

class BadAllocPlatform : public ScriptedPlatform {
 public:
  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    throw std::bad_alloc();
  }
};

class IntPlatform : public ScriptedPlatform {
 public:
  std::optional<std::u16string> choose_file_to_open(const OpenFileDialogSettings&) override {
    throw 42;
  }
};

template <typename Platform>
void expect_told_and_closed() {
  StrictMock<MockHost> host;
  Platform platform;
  InSequence order;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(_)));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
}

TEST(SessionFrame, NothingThrownLeavesItAndTheSessionIsStillClosed) {
  expect_told_and_closed<ThrowingPlatform<std::runtime_error>>();
  expect_told_and_closed<BadAllocPlatform>();
  expect_told_and_closed<IntPlatform>();
}

TEST(SessionFrame, AThrowingMessageDoesNotEscapeEither) {
  StrictMock<MockHost> host;
  ThrowingPlatform<std::runtime_error> platform;
  EXPECT_CALL(host, initialize()).WillOnce(Return(0));
  EXPECT_CALL(host, ask_work_part()).WillOnce(Return(7u));
  EXPECT_CALL(host, message(::testing::Matcher<const char*>(_)))
      .WillOnce(::testing::Throw(std::bad_alloc()));
  EXPECT_CALL(host, terminate());
  run_session(host, platform);
}

}  // namespace
}  // namespace morvex
