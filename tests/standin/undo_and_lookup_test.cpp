// Undo marks, the loaded parts by number and attributes read back.
#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Works on a small assembly, a top part with one component, to check undo marks, the numbered list
// of loaded parts and attribute reading. SetUp writes the files and opens the top, which brings in
// the base, so every test starts with two loaded parts. The pin is only on disk until add_pin()
// places it, and the tests then look at the components, the parts or the pin's attributes.
const char kTop[] = R"({"expressions": [], "attributes": [],
  "components": [{"part": "base.prt", "instance_name": "BASE"}]})";
const char kPin[] = R"({"expressions": [], "components": [], "attributes": [
  {"title": "Zu_Order", "type": "text", "value": "EJ-6 \u00e9"},
  {"title": "Zu_ParaListNum", "type": "integer", "value": 2}]})";

// NX keeps at most so many marks of one program.
constexpr int kMostMarks = 100;

class UndoAndLookup : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("asm/top.prt", kTop);
    write("asm/base.prt", part_with_expressions(""));
    write("asm/pin.prt", kPin);
    top = open("asm/top.prt");
    ASSERT_NE(top, NULL_TAG);
  }
  int add_pin(double x) {
    double origin[3] = {x, 0, 0};
    // The six numbers are the directions of the X and Y axes, here unrotated, so pins differ only
    // in their X origin.
    double csys[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    UF_PART_load_status_t status{};
    const int result = UF_ASSEM_add_part_to_assembly(top, windows("asm/pin.prt").c_str(), nullptr,
                                                     "PIN", origin, csys, -1, &instance, &status);
    // Released before the result is looked at, so a failed add leaves no host memory behind
    // either.
    release(status);
    return result;
  }
  std::vector<std::string> component_names() {
    std::vector<std::string> names;
    for (const ComponentInfo& component : work_part_components()) {
      names.push_back(component.instance_name);
    }
    return names;
  }
  tag_t top = NULL_TAG;
};

TEST_F(UndoAndLookup, UndoToAMarkTakesBackTheComponentsAndPartsSinceAndForgetsLaterMarks) {
  UF_UNDO_mark_id_t first = 0;
  UF_UNDO_mark_id_t second = 0;
  {
    // The host copies the name: the caller's text may go at once.
    std::string name = "Morvex EJ-6";
    ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, name.c_str(), &first), 0);
    name.assign(name.size(), 'x');
  }
  ASSERT_EQ(add_pin(1), 0);
  ASSERT_EQ(add_pin(2), 0);
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_invisible, nullptr, &second), 0);
  ASSERT_EQ(add_pin(3), 0);
  EXPECT_NE(first, second);
  // Top, base and pin: three adds of the same file load it once.
  EXPECT_EQ(loaded_parts().size(), 3u);

  // Edit > Undo goes to the last visible mark, past the invisible one.
  EXPECT_EQ(undo_to_last_visible_mark(), std::optional<std::string>("Morvex EJ-6"));
  // Going back to the first mark also takes away the pin added after the second one, so only the
  // original component remains.
  EXPECT_EQ(component_names(), std::vector<std::string>{"BASE"});
  EXPECT_EQ(loaded_parts().size(), 2u) << "the part loaded by the adds is gone";
  EXPECT_EQ(UF_ASSEM_ask_work_part(), top);
  EXPECT_TRUE(undo_marks().empty());
  // The second mark was set after the first and was dropped with it, so its id no longer leads
  // anywhere.
  EXPECT_NE(UF_UNDO_undo_to_mark(second, nullptr), 0);
  EXPECT_EQ(undo_to_last_visible_mark(), std::nullopt);

  // The session goes on from there: the part loads again and is added.
  ASSERT_EQ(add_pin(4), 0);
  EXPECT_EQ(component_names(), (std::vector<std::string>{"BASE", "PIN"}));
}

TEST_F(UndoAndLookup, MarksAreRefusedWithoutAnIdOrVisibilityOrBeyondOneInvocationsShare) {
  UF_UNDO_mark_id_t id = 0;
  EXPECT_NE(UF_UNDO_set_mark(UF_UNDO_visible, "m", nullptr), 0);
  // UF_UNDO_any_vis is no visibility a mark can have, so it is refused.
  EXPECT_NE(UF_UNDO_set_mark(UF_UNDO_any_vis, "m", &id), 0);
  // The two refusals above used up nothing: all 100 marks still fit, and the next one is the first
  // too many.
  for (int k = 0; k < kMostMarks; ++k) ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "m", &id), 0);
  EXPECT_NE(UF_UNDO_set_mark(UF_UNDO_visible, "m", &id), 0);
  // The next invocation of a user function has its own.
  UF_terminate();
  ASSERT_EQ(UF_initialize(), 0);
  EXPECT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "m", &id), 0);
  // Ending the session restarts the allowance but keeps the earlier marks, so 100 old ones and 1
  // new one make 101.
  EXPECT_EQ(undo_marks().size(), static_cast<std::size_t>(kMostMarks) + 1);
}

TEST_F(UndoAndLookup, TheLoadedPartsAreCountedAndNamedByPlace) {
  ASSERT_EQ(UF_PART_ask_num_parts(), 2);
  std::vector<tag_t> tags;
  // Places count from 0, so with two parts loaded 0 and 1 are valid, and 2 is already past the
  // end.
  for (int n = 0; n < UF_PART_ask_num_parts(); ++n) tags.push_back(UF_PART_ask_nth_part(n));
  EXPECT_EQ(tags[0], top);
  EXPECT_NE(tags[1], NULL_TAG);
  EXPECT_NE(tags[1], top);
  EXPECT_EQ(UF_PART_ask_nth_part(2), NULL_TAG);
  EXPECT_EQ(UF_PART_ask_nth_part(-1), NULL_TAG);
}

TEST_F(UndoAndLookup, AttributesReadBackByTitleTextsAllocatedForUfFree) {
  // The pin has to be loaded by an add before its tag can be asked for by path.
  ASSERT_EQ(add_pin(1), 0);
  const tag_t pin = UF_PART_ask_part_tag(windows("asm/pin.prt").c_str());
  ASSERT_NE(pin, NULL_TAG);
  char order[] = "Zu_Order";
  char count[] = "Zu_ParaListNum";
  char missing[] = "Zu_ParaList_1";
  UF_ATTR_value_t value{};
  ASSERT_EQ(UF_ATTR_read_value(pin, order, UF_ATTR_any, &value), 0);
  ASSERT_EQ(value.type, UF_ATTR_string);
  EXPECT_STREQ(value.value.string, "EJ-6 \xE9");  // in the code page, 1252
  EXPECT_EQ(allocation_counts().unfreed, 1);
  // Freed before the next read, which overwrites the record and would lose the pointer. Integers
  // are stored in the record itself and need no release.
  UF_free(value.value.string);

  ASSERT_EQ(UF_ATTR_read_value(pin, count, UF_ATTR_any, &value), 0);
  EXPECT_EQ(value.type, UF_ATTR_integer);
  EXPECT_EQ(value.value.integer, 2);
  // Asked as a text, an integer is none.
  ASSERT_EQ(UF_ATTR_read_value(pin, count, UF_ATTR_string, &value), 0);
  EXPECT_EQ(value.type, UF_ATTR_none);
  // A title that the part lacks is no error: the call returns 0 and reports it through the type
  // none and a null text.
  ASSERT_EQ(UF_ATTR_read_value(pin, missing, UF_ATTR_any, &value), 0);
  EXPECT_EQ(value.type, UF_ATTR_none);
  EXPECT_EQ(value.value.string, nullptr);

  EXPECT_NE(UF_ATTR_read_value(9999, order, UF_ATTR_any, &value), 0);
  EXPECT_NE(UF_ATTR_read_value(pin, nullptr, UF_ATTR_any, &value), 0);
  EXPECT_NE(UF_ATTR_read_value(pin, order, UF_ATTR_any, nullptr), 0);
  // An empty result means the rule was accepted. The next read repeats arguments that worked at
  // the start of the test, so its failure comes from the rule alone.
  ASSERT_FALSE(add_fail_rule("UF_ATTR_read_value"));
  EXPECT_NE(UF_ATTR_read_value(pin, order, UF_ATTR_any, &value), 0);
  EXPECT_EQ(value.type, UF_ATTR_none);
}

}  // namespace
}  // namespace morvex::standin::testing
