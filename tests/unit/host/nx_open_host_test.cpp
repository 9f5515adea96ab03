#include "host/nx_open_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_platform.h"

namespace morvex {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the fake host saw, and what its clone calls leave in the record.
struct FakeClone {
  std::vector<std::string> calls;
  std::vector<int> numbers;  // the selecting values, in order
  UF_CLONE_naming_failures_t* record = nullptr;
  bool same_record = true;
  bool zeroed_when_prepared = true;
  int rule_failures = 0;
  int perform_failures = 0;
  int perform_answer = 0;
  std::vector<int> freed_counts;
  std::vector<void*> freed;
};
FakeClone fake;

// Allocates failure arrays the way the host does: one per failing part.
void fill(UF_CLONE_naming_failures_t* failures, int count) {
  if (fake.record != nullptr && failures != fake.record) fake.same_record = false;
  failures->n_failures = count;
  if (count <= 0) return;
  failures->statuses = new int[count]();
  failures->input_names = new char*[count]();
  failures->output_names = new char*[count]();
}

NxOpenCalls fake_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void* data) {
    fake.freed.push_back(data);
    delete[] static_cast<int*>(data);
  };
  calls.UF_free_string_array = [](int count, char** array) {
    fake.freed_counts.push_back(count);
    delete[] array;
  };
  calls.UF_CLONE_initialise = [](int operation_class) {
    fake.calls.push_back("initialise");
    fake.numbers.push_back(operation_class);
    return 0;
  };
  calls.UF_CLONE_set_def_action = [](int action) {
    fake.calls.push_back("set_def_action");
    fake.numbers.push_back(action);
    return 0;
  };
  calls.UF_CLONE_set_def_naming = [](int naming) {
    fake.calls.push_back("set_def_naming");
    fake.numbers.push_back(naming);
    return 0;
  };
  calls.UF_CLONE_init_naming_failures = [](UF_CLONE_naming_failures_p_t failures) {
    fake.calls.push_back("init_naming_failures");
    if (fake.record == nullptr) fake.record = failures;
    if (failures != fake.record) fake.same_record = false;
    if (failures->n_failures != 0 || failures->statuses != nullptr ||
        failures->input_names != nullptr || failures->output_names != nullptr) {
      fake.zeroed_when_prepared = false;
    }
    return 0;
  };
  calls.UF_CLONE_set_name_rule = [](UF_CLONE_name_rule_def_p_t rule,
                                    UF_CLONE_naming_failures_p_t failures) {
    fake.calls.push_back("set_name_rule");
    fake.numbers.push_back(rule->type);
    fill(failures, fake.rule_failures);
    return 0;
  };
  calls.UF_CLONE_set_def_directory = [](const char*) {
    fake.calls.push_back("set_def_directory");
    return 0;
  };
  calls.UF_CLONE_perform_clone = [](UF_CLONE_naming_failures_p_t failures) {
    fake.calls.push_back("perform_clone");
    // A record the host fills must arrive empty.
    if (failures->n_failures != 0 || failures->statuses != nullptr) {
      fake.zeroed_when_prepared = false;
    }
    fill(failures, fake.perform_failures);
    return fake.perform_answer;
  };
  calls.UF_CLONE_terminate = [] {
    fake.calls.push_back("terminate");
    return 0;
  };
  calls.UF_PART_close = [](tag_t, int scope, int mode) {
    fake.calls.push_back("close");
    fake.numbers.push_back(scope);
    fake.numbers.push_back(mode);
    return 0;
  };
  return calls;
}

// The naming-failures record stays inside NxOpenHost: the host gets one
// record, prepared before the rule fills it and again after a rule that
// left failures, and each call's arrays are released before the count is
// answered.
TEST(NxOpenHost, TheCloneCallsShareOneRecordPreparedAgainAfterAFailedRule) {
  struct Case {
    int rule_failures;
    int perform_failures;
    std::vector<std::string> calls;
    std::vector<int> freed_counts;
  };
  const std::vector<std::string> prepared_once = {
      "initialise",    "set_def_action",    "set_def_naming", "init_naming_failures",
      "set_name_rule", "set_def_directory", "perform_clone",  "terminate"};
  const std::vector<std::string> prepared_twice = {
      "initialise",           "set_def_action", "set_def_naming",
      "init_naming_failures", "set_name_rule",  "init_naming_failures",
      "set_def_directory",    "perform_clone",  "terminate"};
  const Case cases[] = {
      {0, 0, prepared_once, {}},
      {2, 0, prepared_twice, {2, 2}},
      {0, 3, prepared_once, {3, 3}},
      {1, 2, prepared_twice, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rule " << c.rule_failures << ", perform " << c.perform_failures);
    fake = FakeClone{};
    fake.rule_failures = c.rule_failures;
    fake.perform_failures = c.perform_failures;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    NxOpenHost host(calls, platform);

    host.clone_initialise(kCloneOperationClone);
    host.clone_set_def_action(kCloneActionClone);
    host.clone_set_def_naming(kCloneNamingByRule);
    EXPECT_EQ(host.clone_set_name_rule(kNameRuleAppendBeforeExtension, u"", u"_1"),
              c.rule_failures);
    host.clone_set_def_directory(u"C:\\A");
    EXPECT_EQ(host.clone_perform(), c.perform_failures);
    host.clone_terminate();

    EXPECT_THAT(fake.calls, ElementsAreArray(c.calls));
    EXPECT_THAT(fake.numbers, ElementsAre(0, 0, 2, 1));
    EXPECT_TRUE(fake.same_record);
    EXPECT_TRUE(fake.zeroed_when_prepared);
    // Two string arrays per failing call, and the status codes.
    EXPECT_THAT(fake.freed_counts, ElementsAreArray(c.freed_counts));
    EXPECT_EQ(fake.freed.size(), c.freed_counts.size() / 2);
  }
}

// A clone worked only when the host answered 0 and reported no part it
// could not copy: a failing UF_CLONE_initialise, say, makes the clone
// answer non-zero with an empty record.
TEST(NxOpenHost, TheClonesAnswerAndItsFailureCountBothDecide) {
  struct Case {
    int answer;
    int failures;
    int expected;
  };
  const Case cases[] = {{0, 0, 0}, {0, -1, 0}, {0, 2, 2}, {1, 0, 1}, {7, 2, 7}, {-3, 0, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "answer " << c.answer << ", failures " << c.failures);
    fake = FakeClone{};
    fake.perform_answer = c.answer;
    fake.perform_failures = c.failures;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    NxOpenHost host(calls, platform);
    host.clone_initialise(kCloneOperationClone);
    EXPECT_EQ(host.clone_perform(), c.expected);
    host.clone_terminate();
    EXPECT_EQ(fake.freed.size(), c.failures > 0 ? 1u : 0u);
  }
}

TEST(NxOpenHost, TheCloseValuesReachTheHostAsItsNumbers) {
  fake = FakeClone{};
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  NxOpenHost host(calls, platform);
  host.part_close(7, kCloseOnlyThePart, kCloseEvenIfModified);
  host.part_close(7, kCloseWithItsComponents, kCloseEvenIfModified);
  EXPECT_THAT(fake.numbers, ElementsAre(0, 1, 1, 1));
}

}  // namespace
}  // namespace morvex
