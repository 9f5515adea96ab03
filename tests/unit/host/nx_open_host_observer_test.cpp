#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_call_observer.h"
#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the fake host received, one line a call, and what it answers.
std::vector<std::string> received;
int edit_answer = 0;
constexpr tag_t kOpenedPart = 42;

NxOpenCalls fake_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void*) { received.emplace_back("UF_free"); };
  calls.UF_free_string_array = [](int, char**) { received.emplace_back("UF_free_string_array"); };
  calls.uc1601 = [](const char* message, int option) {
    received.push_back("uc1601 " + std::string(message) + " " + std::to_string(option));
    return 0;
  };
  calls.UF_MODL_edit_exp = [](const char* expression) {
    received.push_back("UF_MODL_edit_exp " +
                       std::string(expression == nullptr ? "(null)" : expression));
    return edit_answer;
  };
  calls.UF_ATTR_assign = [](tag_t object, const char* title, UF_ATTR_value_t value) {
    received.push_back("UF_ATTR_assign " + std::to_string(object) + " " + title + " " +
                       (value.type == UF_ATTR_string ? std::string(value.value.string)
                                                     : std::to_string(value.value.integer)));
    return 0;
  };
  calls.UF_PART_open = [](const char* name, tag_t* part, UF_PART_load_status_t*) {
    received.push_back("UF_PART_open " + std::string(name));
    *part = kOpenedPart;
    return 0;
  };
  calls.UF_UI_get_default_parent = []() -> void* {
    received.emplace_back("UF_UI_get_default_parent");
    return &received;
  };
  return calls;
}

// A few things an import asks of the host, in the order it asks them.
std::vector<int> ask_the_host(Host& host) {
  std::vector<int> answers;
  host.message(u"Fertig: Größe");
  answers.push_back(host.edit_expression(u"Größe=12"));
  // A text the code page cannot convert: the host is handed none.
  answers.push_back(host.edit_expression(u"L=\uFFFF"));
  answers.push_back(host.assign_text_attribute(7, "Zu_Order", u"Ø 6"));
  answers.push_back(host.assign_integer_attribute(7, "Zu_Count", 3));
  const OpenedPart opened = host.part_open(u"C:\\work\\pin_1.prt");
  answers.push_back(opened.result);
  answers.push_back(static_cast<int>(opened.part));
  answers.push_back(host.default_parent() != nullptr ? 1 : 0);
  return answers;
}

// Writes down every call as the observer is shown it.
class RecordingObserver final : public HostCallObserver {
 public:
  void before(const HostCall& call) override {
    std::string line = std::string("before ") + call.name;
    for (std::size_t k = 0; k < call.argument_count; ++k) {
      const HostCallArgument& argument = call.argument(k);
      switch (argument.kind) {
        case HostCallArgument::Kind::number:
          line += " n" + std::to_string(argument.number);
          break;
        case HostCallArgument::Kind::tag:
          line += " t" + std::to_string(argument.tag);
          break;
        case HostCallArgument::Kind::text:
          line += argument.text == nullptr ? std::string(" (null)")
                                           : " '" + std::string(argument.text) + "'";
          break;
        case HostCallArgument::Kind::address:
          line += argument.address == nullptr ? " @null" : " @";
          break;
      }
    }
    seen.push_back(line);
  }
  void after(const HostCall& call, HostCallAnswer& answer) override {
    if (call.is("UF_PART_open")) {
      // The outputs are filled by now.
      seen.push_back("opened t" +
                     std::to_string(*static_cast<const tag_t*>(call.argument(1).address)));
    }
    seen.push_back(std::string("after ") + call.name + " " + std::to_string(answer));
    if (call.is("UF_MODL_edit_exp") && refuse_edits) answer = 3;
  }
  std::vector<std::string> seen;
  bool refuse_edits = false;
};

// The observer sees each call with its arguments as the host receives
// them, texts in the code page, right before the host and its answer right
// after; what the host receives does not depend on whether one looks.
TEST(NxOpenHostObserver, SeesEveryCallAsTheHostReceivesItAndChangesNothingItDoesNotAnswer) {
  testing::PartlyConvertingPlatform platform;
  const NxOpenCalls calls = fake_calls();

  received.clear();
  const std::vector<int> unobserved_answers = ask_the_host(*make_nx_open_host(calls, platform));
  const std::vector<std::string> unobserved = received;

  received.clear();
  RecordingObserver observer;
  const std::vector<int> observed_answers =
      ask_the_host(*make_nx_open_host(calls, platform, &observer));
  EXPECT_THAT(received, ElementsAreArray(unobserved));
  EXPECT_EQ(observed_answers, unobserved_answers);

  EXPECT_THAT(
      observer.seen,
      ElementsAre("before uc1601 'Fertig: Gr\xF6\xDF"
                  "e' n1",
                  "after uc1601 0",
                  "before UF_MODL_edit_exp 'Gr\xF6\xDF"
                  "e=12'",
                  "after UF_MODL_edit_exp 0", "before UF_MODL_edit_exp (null)",
                  "after UF_MODL_edit_exp 0", "before UF_ATTR_assign t7 'Zu_Order' '\xD8 6'",
                  "after UF_ATTR_assign 0", "before UF_ATTR_assign t7 'Zu_Count' n3",
                  "after UF_ATTR_assign 0", "before UF_PART_open 'C:\\work\\pin_1.prt' @ @",
                  "opened t42", "after UF_PART_open 0", "before UF_free_string_array n0 @null",
                  "after UF_free_string_array 0", "before UF_free @null", "after UF_free 0",
                  "before UF_UI_get_default_parent", "after UF_UI_get_default_parent 1"));
}

// A test may change what a call answered: the host layer goes on with the
// changed answer, and the host received the call all the same.
TEST(NxOpenHostObserver, TheHostLayerGoesOnWithTheAnswerTheObserverGives) {
  testing::PartlyConvertingPlatform platform;
  const NxOpenCalls calls = fake_calls();
  RecordingObserver observer;
  observer.refuse_edits = true;
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform, &observer);
  received.clear();
  edit_answer = 0;
  EXPECT_EQ(host->edit_expression(u"D=6"), 3);
  EXPECT_THAT(received, ElementsAre("UF_MODL_edit_exp D=6"));
}

}  // namespace
}  // namespace morvex
