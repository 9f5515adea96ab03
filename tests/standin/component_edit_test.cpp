// What replacing a component asks of the host: the components below an
// occurrence, a component's instance and layer, taking one out (and Edit >
// Undo bringing it back), and the selection dialog at the console.
#include <deque>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Three pins, the middle one on layer 5 with a reference set, and a plate.
const char kTop[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "pin.prt", "instance_name": "PIN", "origin": [1, 0, 0]},
  {"part": "pin.prt", "instance_name": "PIN", "origin": [2, 0, 0], "layer": 5,
   "reference_set": "MODEL"},
  {"part": "plate.prt", "instance_name": "PLATE", "origin": [0, 0, -10]}]})";
const char kEmpty[] = R"({"expressions": [], "attributes": [], "components": []})";

// Each test starts with top.prt open as the work part. The two component parts are written before
// the open, so top.prt's references already have files behind them.
class ComponentEdit : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("top.prt", kTop);
    write("pin.prt", kEmpty);
    write("plate.prt", kEmpty);
    ASSERT_EQ(open_work_part((root / "top.prt").string()), std::nullopt);
  }
  // Asks afresh on each call, so a test can compare the list before and after an edit. The tags
  // are copied into the vector before UF_free gives the array back. A count of zero or less yields
  // an empty list, which is also how a failed call shows itself here.
  std::vector<tag_t> children() {
    tag_t* array = nullptr;
    const int count = UF_ASSEM_ask_part_occ_children(
        UF_ASSEM_ask_root_part_occ(UF_ASSEM_ask_work_part()), &array);
    std::vector<tag_t> tags;
    if (count > 0) tags.assign(array, array + count);
    UF_free(array);
    return tags;
  }
  std::string instance_name_of(tag_t occurrence) {
    char part[MAX_FSPEC_BUFSIZE], refset[MAX_ENTITY_NAME_BUFSIZE];
    char name[UF_CFI_MAX_FILE_NAME_BUFSIZE];
    double origin[3], matrix[9], transform[4][4];
    EXPECT_EQ(
        UF_ASSEM_ask_component_data(occurrence, part, refset, name, origin, matrix, transform), 0);
    return name;
  }
  // Only whether the call failed is compared, so an expected value of 1 stands for any error code.
  // The tests that pass 1 want that check alone and drop the returned layer.
  int layer_of(tag_t object, int expected = 0) {
    UF_OBJ_disp_props_t properties{};
    EXPECT_EQ(UF_OBJ_ask_display_properties(object, &properties) != 0, expected != 0);
    return properties.layer;
  }
};

TEST_F(ComponentEdit, ChildrenLayersAndRemovalKeepEveryOtherComponentFound) {
  const std::vector<tag_t> below = children();
  ASSERT_EQ(below.size(), 3u);
  // An occurrence answers with its own tag as its instance, which is why the tags from children()
  // can go straight to UF_ASSEM_remove_instance below. A part's tag is no occurrence and gives
  // NULL_TAG.
  EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(below[1]), below[1]);
  EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(UF_ASSEM_ask_work_part()), NULL_TAG);
  // Added on its part's own layers: drawn on the work layer.
  EXPECT_EQ(layer_of(below[0]), 1);
  EXPECT_EQ(layer_of(below[1]), 5);
  layer_of(UF_ASSEM_ask_work_part(), 1);

  // The mark has to be set before the removal, as the undo returns to the state at the mark.
  int mark = 0;
  ASSERT_EQ(UF_UNDO_set_mark(UF_UNDO_visible, "before", &mark), 0);
  ASSERT_EQ(UF_ASSEM_remove_instance(below[0]), 0);
  EXPECT_NE(UF_ASSEM_remove_instance(below[0]), 0) << "gone already";
  // The remaining tags must not shift when the first component goes: the plate moves from index 2
  // to 1 in the list, yet below[2] still leads to it.
  EXPECT_EQ(children(), (std::vector<tag_t>{below[1], below[2]}));
  EXPECT_EQ(instance_name_of(below[2]), "PLATE");
  EXPECT_EQ(layer_of(below[1]), 5);
  ASSERT_EQ(work_part_components().size(), 2u);

  // Edit > Undo brings it back where it was.
  ASSERT_EQ(UF_UNDO_undo_to_mark(mark, nullptr), 0);
  // Equality covers tags and order, so the pin returns first and under its old tag. Both pins are
  // named PIN; the origin tells them apart, 1 for the first and 2 for the second.
  EXPECT_EQ(children(), below);
  EXPECT_EQ(work_part_components()[0].origin[0], 1);
}

TEST_F(ComponentEdit, EveryNewCallFailsByItsRule) {
  // Taken before the rules are added, because children() comes back empty once its call fails.
  const std::vector<tag_t> below = children();
  for (const char* rule : {"UF_ASSEM_ask_part_occ_children", "UF_ASSEM_ask_inst_of_part_occ",
                           "UF_ASSEM_remove_instance", "UF_OBJ_ask_display_properties",
                           "UF_UNDO_undo_to_mark", "UF_UI_select_with_single_dialog#1"}) {
    EXPECT_EQ(add_fail_rule(rule), std::nullopt) << rule;
  }
  EXPECT_TRUE(children().empty());
  EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(below[0]), NULL_TAG);
  EXPECT_NE(UF_ASSEM_remove_instance(below[0]), 0);
  layer_of(below[0], 1);
  EXPECT_NE(UF_UNDO_undo_to_mark(1, nullptr), 0);
  char message[] = "Select";
  int response = 0;
  // Starts as something other than NULL_TAG, so the check below proves that the failing call
  // cleared it.
  tag_t object = 1;
  double cursor[3];
  tag_t view = NULL_TAG;
  answer({"PIN"});
  EXPECT_NE(UF_UI_select_with_single_dialog(message, message, UF_UI_SEL_SCOPE_WORK_PART_AND_OCC,
                                            nullptr, nullptr, &response, &object, cursor, &view),
            0);
  EXPECT_EQ(object, NULL_TAG);
  EXPECT_EQ(answers.size(), 1u) << "a failing dialog takes no answer";
  EXPECT_EQ(work_part_components().size(), 3u);
}

TEST_F(ComponentEdit, TheSelectionTakesAnInstanceNameAndAsksAgainForAnUnknownOne) {
  // The result counts only as zero or not, and the response is compared only when it is zero. The
  // component indexes the tags in below; 99 lies outside the three and stands for NULL_TAG.
  struct Case {
    std::deque<std::optional<std::string>> lines;
    int result;
    int response;
    std::size_t component;  // among the work part's, when one is selected
  };
  const std::vector<tag_t> below = children();
  const std::size_t none = 99;
  // BOLT matches no instance, so the dialog reads on and takes PIN. Two components bear that name
  // and the first, index 0, is selected. With no lines at all the input ends, which cancels just
  // as "done" does.
  const Case cases[] = {
      {{"PLATE"}, 0, MORVEX_SELECT_OBJECT_SELECTED, 2},
      {{"BOLT", "PIN"}, 0, MORVEX_SELECT_OBJECT_SELECTED, 0},
      {{"back"}, 0, MORVEX_SELECT_BACK, none},
      {{"done"}, 0, MORVEX_SELECT_CANCEL, none},
      {{}, 0, MORVEX_SELECT_CANCEL, none},
      {{"fail"}, 1, 0, none},
  };
  for (const Case& c : cases) {
    answer(c.lines);
    char message[] = "Select the catalogue part to replace";
    char title[] = "Replace Catalogue Part";
    int response = 0;
    tag_t object = 1;
    double cursor[3];
    tag_t view = 1;
    ::testing::internal::CaptureStdout();
    const int result =
        UF_UI_select_with_single_dialog(message, title, UF_UI_SEL_SCOPE_WORK_PART_AND_OCC, nullptr,
                                        nullptr, &response, &object, cursor, &view);
    // The capture ends before the first expectation, so the text can go with each failure message
    // and the next round can start its own capture.
    const std::string shown = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result != 0, c.result != 0) << shown;
    if (c.result == 0) {
      EXPECT_EQ(response, c.response) << shown;
    }
    EXPECT_EQ(object, c.component == none ? NULL_TAG : below[c.component]) << shown;
    // The call takes the message before the title, while the console shows the title first.
    EXPECT_NE(shown.find("[NX] Selection dialog: Replace Catalogue Part: Select the catalogue "
                         "part to replace"),
              std::string::npos);
    EXPECT_TRUE(answers.empty());
  }
}

}  // namespace
}  // namespace morvex::standin::testing
