// The attribute reads and the undo mark, as NX receives and answers them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

// What NX answers the next read, and what it saw and was handed back.
struct FakeReads {
  // The result code of the read; the refused case sets it to 9.
  int answer = 0;
  int type = UF_ATTR_string;
  const char* text = "EJ-6-150 \xE9";  // in 1252
  int integer = 0;
  std::vector<std::string> titles;
  std::vector<int> asked_types;
  std::vector<void*> handed_out;
  std::vector<void*> freed;
  // Starts at a value the undo test does not expect, so a mark that was never set cannot pass for
  // visibility 0.
  int visibility = -1;
  std::optional<std::string> mark_name;
};
FakeReads fake;

NxOpenCalls fake_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void* data) {
    // A null would be recorded as well: for an integer or a missing attribute handed_out stays
    // empty, so the host must not call UF_free there at all.
    fake.freed.push_back(data);
    delete[] static_cast<char*>(data);
  };
  calls.UF_ATTR_read_value = [](tag_t, char* title, int type, UF_ATTR_value_t* value) {
    fake.titles.emplace_back(title == nullptr ? "(null)" : title);
    fake.asked_types.push_back(type);
    // The type answered comes from the case and not from the type asked for, so the host has to
    // look at it before it touches the union.
    value->type = fake.type;
    // A reference carries an allocated string just as a text does. The host must free it although
    // it returns no value for it.
    if (fake.type == UF_ATTR_string || fake.type == UF_ATTR_reference) {
      char* copy = new char[std::strlen(fake.text) + 1];
      std::strcpy(copy, fake.text);
      value->value.string = copy;
      fake.handed_out.push_back(copy);
    } else {
      value->value.integer = fake.integer;
    }
    // The value is filled in before a failure is answered, so a refused read can still leave a
    // string to release.
    return fake.answer;
  };
  calls.UF_UNDO_set_mark = [](UF_UNDO_user_visibility_t visibility, const char* name,
                              UF_UNDO_mark_id_t* id) {
    fake.visibility = static_cast<int>(visibility);
    fake.mark_name = name == nullptr ? std::nullopt : std::optional<std::string>(name);
    *id = 12;
    return 0;
  };
  return calls;
}

TEST(NxOpenHostReads, OnlyATextTheHostAnsweredIsReadAndWhatItHandedOutIsFreed) {
  const struct {
    const char* what;
    int answer;
    int type;
    std::optional<std::u16string> read;
  } cases[] = {
      {"a text", 0, UF_ATTR_string, u"EJ-6-150 \u00e9"},
      {"none of that title", 0, UF_ATTR_none, std::nullopt},
      {"an integer", 0, UF_ATTR_integer, std::nullopt},
      {"a reference, handed out as a text is", 0, UF_ATTR_reference, std::nullopt},
      {"a refused read that handed out a text", 9, UF_ATTR_string, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case keeps the lists below down to the one read of that case.
    fake = FakeReads{};
    fake.answer = c.answer;
    fake.type = c.type;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
    // For the first case the byte E9 of the code page comes back as U+00E9; the other four give no
    // value.
    EXPECT_EQ(host->read_text_attribute(5, "Zu_Order"), c.read);
    EXPECT_EQ(fake.titles, std::vector<std::string>{"Zu_Order"});
    // Asking for any type is what lets an integer or a reference come back, to be told apart by
    // the type answered.
    EXPECT_EQ(fake.asked_types, std::vector<int>{UF_ATTR_any});
    EXPECT_EQ(fake.freed, fake.handed_out) << "each text handed out is freed, once";
  }
}

TEST(NxOpenHostReads, ComposedTitlesGoInTheCodePageAndATitleThatCannotGoReadsNothing) {
  fake = FakeReads{};
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
  EXPECT_TRUE(host->read_text_attribute(5, std::u16string(u"Zu_ParaList_12")));
  // A null title must give no value without reaching the host: the fake would have added "(null)"
  // as a second title, and the list below holds just the first.
  EXPECT_FALSE(host->read_text_attribute(5, static_cast<const char*>(nullptr)));
  EXPECT_EQ(fake.titles, std::vector<std::string>{"Zu_ParaList_12"});
}

TEST(NxOpenHostReads, TheUndoMarkIsVisibleAndNamedInTheCodePage) {
  fake = FakeReads{};
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
  EXPECT_EQ(host->set_visible_undo_mark(u"Morvex EJ-6 \u00e9"), 0);
  EXPECT_EQ(fake.visibility, 0);
  EXPECT_EQ(fake.mark_name, std::optional<std::string>("Morvex EJ-6 \xE9"));
}

}  // namespace
}  // namespace morvex
