/*
 * Checks what HostCallEvents reports to an ImportObserver while a host built by make_nx_open_host
 * does its work. A table of fake functions answers the host's calls, and the file-level answer
 * variables decide what four of them return. Each event passes through HostCallEvents into
 * EventLog, which turns it into one line of text. The single test makes one call after another and
 * compares the whole log, so the order, the wording and the absence of further events are all
 * checked.
 */
#include "driver/host_call_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

using ::testing::ElementsAre;

// The host's answers: 0 but where a test says otherwise.
int edit_answer = 0;
int update_answer = 0;
int attribute_answer = 0;
int save_answer = 0;

// The lambdas capture nothing and read the answer variables when they are called, so a test may
// set its answers before or after it builds the table.
NxOpenCalls answering_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void*) {};
  calls.UF_free_string_array = [](int, char**) {};
  calls.uc1601 = [](const char*, int) { return 0; };
  calls.UF_MODL_edit_exp = [](const char*) { return edit_answer; };
  calls.UF_WAVE_update_session = [] { return update_answer; };
  calls.UF_MODL_update_all_features = [] { return 0; };
  // Text and integer attributes both go through this one function, so an answer of 5 turns up at
  // the end of both attribute lines in the log.
  calls.UF_ATTR_assign = [](tag_t, const char*, UF_ATTR_value_t) { return attribute_answer; };
  calls.UF_PART_rename = [](tag_t, const char*) { return 0; };
  calls.UF_PART_save = [] { return save_answer; };
  calls.UF_CLONE_initialise = [](int) { return 0; };
  calls.UF_CLONE_add_assembly = [](const char*, UF_PART_load_status_t*) { return 0; };
  calls.UF_CLONE_set_def_action = [](int) { return 0; };
  calls.UF_CLONE_set_def_naming = [](int) { return 0; };
  calls.UF_CLONE_init_naming_failures = [](UF_CLONE_naming_failures_p_t) { return 0; };
  calls.UF_CLONE_set_name_rule = [](UF_CLONE_name_rule_def_p_t, UF_CLONE_naming_failures_p_t) {
    return 0;
  };
  calls.UF_CLONE_set_def_directory = [](const char*) { return 0; };
  calls.UF_CLONE_perform_clone = [](UF_CLONE_naming_failures_p_t) { return 0; };
  calls.UF_CLONE_terminate = [] { return 0; };
  return calls;
}

// An absent text becomes "(none)", which keeps it apart from an empty text, shown as nothing at
// all.
std::string shown(const ReceivedText& text) { return text ? to_utf8(*text) : "(none)"; }

// Writes down each event, one line each.
class EventLog final : public ImportObserver {
 public:
  void message_shown(const ReceivedText& text) override { add("message " + shown(text)); }
  void template_cloned(const ReceivedText& path) override { add("template " + shown(path)); }
  void expression_edited(const ReceivedText& expression, int answer) override {
    add("edit " + shown(expression) + " " + std::to_string(answer));
  }
  void session_updated(int answer) override { add("update " + std::to_string(answer)); }
  // The integer flag decides which field holds the value: Zu_Count with number 4 and answer 5 is
  // logged as "attribute Zu_Count 4 5".
  void attribute_assigned(const AssignedAttribute& attribute, int answer) override {
    add("attribute " + shown(attribute.title) + " " +
        (attribute.integer ? std::to_string(attribute.number) : shown(attribute.text)) + " " +
        std::to_string(answer));
  }
  void part_renamed(const ReceivedText& path) override { add("renamed " + shown(path)); }
  void part_saved(int answer) override { add("saved " + std::to_string(answer)); }

  std::vector<std::string> events;

 private:
  void add(std::string line) { events.push_back(std::move(line)); }
};

class NoStep final : public CloneStep {
 public:
  bool before_directory() override { return true; }
};

// Each thing the import has the host do is told once, with the text as
// the code page gave it to the host (read back: "≤" as its best fit "=",
// nothing where no text could be made) and the host's
// answer; the calls that tell the import's observer nothing stay silent.
TEST(HostCallEvents, TellWhatTheHostWasSentAsItReceivedItAndWhatItAnswered) {
  // Three different non-zero answers, so that an event carrying another call's answer would show
  // in the log.
  edit_answer = 3;
  update_answer = 1;
  attribute_answer = 5;
  save_answer = 0;
  testing::PartlyConvertingPlatform platform;
  EventLog log;
  HostCallEvents events(log, platform);
  const NxOpenCalls calls = answering_calls();
  // The host is given the address of events, which in turn refers to log and platform; declared
  // earlier, they are all destroyed after it.
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform, &events);
  NoStep step;

  EXPECT_TRUE(host->clone({u"C:\\Cat\\PIN.prt", u"_1", u"C:\\Work"}, step));
  EXPECT_EQ(host->edit_expression(u"D=6 \u2264 8"), 3);
  // A text the code page cannot convert: the host is handed none.
  EXPECT_EQ(host->edit_expression(u"L=\uFFFF"), 3);
  EXPECT_EQ(host->update_session(), 1);
  // This call leaves no line: in the expected log "update 1" is followed directly by the first
  // attribute.
  EXPECT_EQ(host->update_all_features(), 0);
  host->assign_text_attribute(20, "Zu_Order", u"Ø6");
  host->assign_integer_attribute(20, "Zu_Count", 4);
  host->part_rename(20, u"C:\\Work\\EJ_6_150.prt");
  host->part_save();
  host->message(u"Wrong Paramaters!");

  // ElementsAre wants exactly these nine lines in this order, so an event told twice or a silent
  // call that spoke up would fail here.
  EXPECT_THAT(log.events, ElementsAre("template C:\\Cat\\PIN.prt", "edit D=6 = 8 3",
                                      "edit (none) 3", "update 1", "attribute Zu_Order Ø6 5",
                                      "attribute Zu_Count 4 5", "renamed C:\\Work\\EJ_6_150.prt",
                                      "saved 0", "message Wrong Paramaters!"));
}

}  // namespace
}  // namespace morvex
