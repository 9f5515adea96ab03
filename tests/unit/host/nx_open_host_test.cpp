#include "host/nx_open_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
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
  // Only what a record held counts: an empty load-status record is
  // released as well.
  calls.UF_free = [](void* data) {
    if (data != nullptr) fake.freed.push_back(data);
    delete[] static_cast<int*>(data);
  };
  calls.UF_free_string_array = [](int count, char** array) {
    if (array != nullptr) fake.freed_counts.push_back(count);
    delete[] array;
  };
  calls.UF_CLONE_initialise = [](int operation_class) {
    fake.calls.push_back("initialise");
    fake.numbers.push_back(operation_class);
    return 0;
  };
  calls.UF_CLONE_add_assembly = [](const char* part_name, UF_PART_load_status_t*) {
    fake.calls.push_back(std::string("add_assembly ") + part_name);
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
    fake.calls.push_back(std::string("set_name_rule ") + rule->base_string + "|" +
                         rule->new_string);
    fake.numbers.push_back(rule->type);
    fill(failures, fake.rule_failures);
    return 0;
  };
  calls.UF_CLONE_set_def_directory = [](const char* directory) {
    fake.calls.push_back(std::string("set_def_directory ") + directory);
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

// The step of the caller, inside the clone operation.
class ScriptedStep final : public CloneStep {
 public:
  enum class Then { go_on, refuse, throw_ };
  explicit ScriptedStep(Then then) : then_(then) {}
  bool before_directory() override {
    fake.calls.push_back("step");
    if (then_ == Then::throw_) throw std::runtime_error("the step failed");
    return then_ == Then::go_on;
  }

 private:
  Then then_;
};

const std::u16string kTemplate = u"D:\\Tpl\\PLATE.prt";
const std::u16string kSuffix = u"_1";
const std::u16string kFolder = u"C:\\A";

// The whole operation in its order, the step right before the directory;
// the naming-failures record stays inside NxOpenHost: the host gets one
// record, prepared before the rule fills it and again after a rule that
// left failures, and each call's arrays are released before the answer.
TEST(NxOpenHost, TheCloneRunsInOrderWithOneRecordPreparedAgainAfterAFailedRule) {
  struct Case {
    int rule_failures;
    int perform_failures;
    bool prepared_twice;
    std::vector<int> freed_counts;
  };
  const Case cases[] = {
      {0, 0, false, {}},
      {2, 0, true, {2, 2}},
      {0, 3, false, {3, 3}},
      {1, 2, true, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rule " << c.rule_failures << ", perform " << c.perform_failures);
    fake = FakeClone{};
    fake.rule_failures = c.rule_failures;
    fake.perform_failures = c.perform_failures;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
    Host& host = *host_owner;
    ScriptedStep step(ScriptedStep::Then::go_on);

    // Parts the rule could not name do not decide; those not copied do.
    EXPECT_EQ(host.clone({kTemplate, kSuffix, kFolder}, step), c.perform_failures == 0);

    std::vector<std::string> expected = {"initialise",           "add_assembly D:\\Tpl\\PLATE.prt",
                                         "set_def_action",       "set_def_naming",
                                         "init_naming_failures", "set_name_rule |_1"};
    if (c.prepared_twice) expected.emplace_back("init_naming_failures");
    for (const char* call : {"step", "set_def_directory C:\\A", "perform_clone", "terminate"}) {
      expected.emplace_back(call);
    }
    EXPECT_THAT(fake.calls, ElementsAreArray(expected));
    EXPECT_THAT(fake.numbers, ElementsAre(0, 0, 2, 1));
    EXPECT_TRUE(fake.same_record);
    EXPECT_TRUE(fake.zeroed_when_prepared);
    // Two string arrays per failing call, and the status codes.
    EXPECT_THAT(fake.freed_counts, ElementsAreArray(c.freed_counts));
    EXPECT_EQ(fake.freed.size(), c.freed_counts.size() / 2);
  }
}

// A step that refuses or throws ends the operation before the host is told
// where to write: nothing is cloned and the operation is closed.
TEST(NxOpenHost, AStepThatRefusesOrThrowsEndsTheCloneBeforeTheDirectory) {
  for (const ScriptedStep::Then then : {ScriptedStep::Then::refuse, ScriptedStep::Then::throw_}) {
    fake = FakeClone{};
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
    Host& host = *host_owner;
    ScriptedStep step(then);
    if (then == ScriptedStep::Then::refuse) {
      EXPECT_FALSE(host.clone({kTemplate, kSuffix, kFolder}, step));
    } else {
      EXPECT_THROW(host.clone({kTemplate, kSuffix, kFolder}, step), std::runtime_error);
    }
    EXPECT_THAT(fake.calls, ElementsAre("initialise", "add_assembly D:\\Tpl\\PLATE.prt",
                                        "set_def_action", "set_def_naming", "init_naming_failures",
                                        "set_name_rule |_1", "step", "terminate"));
  }
}

// A clone worked only when the host answered 0 and reported no part it
// could not copy: a failing UF_CLONE_initialise, say, makes the clone
// answer non-zero with an empty record.
TEST(NxOpenHost, TheClonesAnswerAndItsFailureCountBothDecide) {
  struct Case {
    int answer;
    int failures;
    bool worked;
  };
  const Case cases[] = {{0, 0, true},  {0, -1, true}, {0, 2, false},
                        {1, 0, false}, {7, 2, false}, {-3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "answer " << c.answer << ", failures " << c.failures);
    fake = FakeClone{};
    fake.perform_answer = c.answer;
    fake.perform_failures = c.failures;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
    Host& host = *host_owner;
    ScriptedStep step(ScriptedStep::Then::go_on);
    EXPECT_EQ(host.clone({kTemplate, kSuffix, kFolder}, step), c.worked);
    EXPECT_EQ(fake.freed.size(), c.failures > 0 ? 1u : 0u);
  }
}

TEST(NxOpenHost, TheCloseValuesReachTheHostAsItsNumbers) {
  fake = FakeClone{};
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
  Host& host = *host_owner;
  host.part_close(7, kCloseOnlyThePart, kCloseEvenIfModified);
  host.part_close(7, kCloseWithItsComponents, kCloseEvenIfModified);
  EXPECT_THAT(fake.numbers, ElementsAre(0, 1, 1, 1));
}

}  // namespace
}  // namespace morvex
