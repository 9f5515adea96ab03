// The replacement's calls as NX receives and answers them: the children's
// array freed once, the selection's scope and buffers, a component's data
// and layer, the instance removed, the reference set handed on, and the
// undo mark's id taken back to.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

// The calls behind replacing a component are checked one by one against a fake host that keeps its
// answers and its observations in one global record. The fixture builds the host over those fake
// calls, and each test changes the record where it needs another answer, calls one or two host
// methods and reads back what arrived. Several fields start at values that no test expects from a
// call, so a call that was never made shows up as a failure.
struct FakeReplace {
  int children = 3;  // the count answered
  std::vector<void*> handed_out;
  std::vector<void*> freed;
  int scope = -1;
  // Starts true because the selection test expects false, which then proves that the call was made
  // with a null procedure.
  bool init_proc_given = true;
  tag_t instance = 40;  // of any occurrence
  std::vector<tag_t> removed;
  // Three states are kept apart: the starting text means no call, no value means a null pointer
  // came, and other text is the name received.
  std::optional<std::string> refset = std::string("(not called)");
  int layer = -2;
  int undone_to = 0;
};
FakeReplace fake;

NxOpenCalls fake_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void* data) {
    // Null is left out of the list, so the test counts arrays released and not calls made.
    if (data != nullptr) fake.freed.push_back(data);
    delete[] static_cast<tag_t*>(data);
  };
  calls.UF_free_string_array = [](int, char** array) { delete[] array; };
  calls.UF_ASSEM_ask_part_occ_children = [](tag_t, tag_t** children) {
    // With a count of zero or less the output pointer is not written, so the host sees whatever it
    // put there before the call.
    if (fake.children <= 0) return fake.children;
    *children = new tag_t[fake.children];
    for (int i = 0; i < fake.children; ++i) (*children)[i] = static_cast<tag_t>(20 + i);
    fake.handed_out.push_back(*children);
    return fake.children;
  };
  calls.UF_UI_select_with_single_dialog = [](char*, char*, int scope, UF_UI_sel_init_fn_t init,
                                             void*, int* response, tag_t* object, double*, tag_t*) {
    fake.scope = scope;
    fake.init_proc_given = init != nullptr;
    *response = MORVEX_SELECT_OBJECT_SELECTED;
    *object = 21;
    return 0;
  };
  calls.UF_ASSEM_ask_component_data = [](tag_t, char* part, char* refset, char* name,
                                         double origin[3], double matrix[9], double[4][4]) {
    std::strcpy(part, "Z:\\mould\\pin \xE9.prt");
    std::strcpy(refset, "MODEL");
    std::strcpy(name, "PIN");
    // Just one entry of the origin and one of the matrix are written, enough to show that both
    // arrays reach the result; the 4 by 4 array stays untouched.
    origin[0] = 5;
    matrix[4] = -1;
    return 0;
  };
  calls.UF_OBJ_ask_display_properties = [](tag_t, UF_OBJ_disp_props_p_t properties) {
    properties->layer = 7;
    return 0;
  };
  calls.UF_ASSEM_ask_inst_of_part_occ = [](tag_t) { return fake.instance; };
  calls.UF_ASSEM_remove_instance = [](tag_t instance) {
    fake.removed.push_back(instance);
    return 0;
  };
  calls.UF_ASSEM_add_part_to_assembly = [](tag_t, const char*, const char* refset, const char*,
                                           double*, double*, int layer, tag_t*,
                                           UF_PART_load_status_t*) {
    fake.refset = refset == nullptr ? std::nullopt : std::optional<std::string>(refset);
    fake.layer = layer;
    return 0;
  };
  calls.UF_UNDO_set_mark = [](UF_UNDO_user_visibility_t, const char*, UF_UNDO_mark_id_t* id) {
    *id = 12;
    return 0;
  };
  calls.UF_UNDO_undo_to_mark = [](UF_UNDO_mark_id_t id, const char*) {
    fake.undone_to = id;
    return 0;
  };
  return calls;
}

class NxOpenHostReplace : public ::testing::Test {
 protected:
  // This runs after the members below are built, so the host already exists when the record is
  // reset. That works because the lambdas read the global when they are called and not when they
  // are created.
  void SetUp() override { fake = FakeReplace{}; }
  // Members are initialised in the order declared, and the host is built from the calls and the
  // platform. Both must stay above it, which also makes them outlive it.
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
};

TEST_F(NxOpenHostReplace, TheChildrenAreCopiedAndTheHostsArrayFreedOnce) {
  // The fake numbers children from 20, so a count of 3 gives 20, 21 and 22.
  EXPECT_EQ(host->ask_part_occ_children(2), (std::vector<tag_t>{20, 21, 22}));
  EXPECT_EQ(fake.freed, fake.handed_out);
  // A negative count is a failure and must come back as an empty list; freed keeps the one array
  // of the first call.
  fake.children = -1;
  EXPECT_TRUE(host->ask_part_occ_children(2).empty());
  EXPECT_EQ(fake.freed.size(), 1u) << "no array, nothing to free";
}

TEST_F(NxOpenHostReplace, TheSelectionTakesComponentsOfTheWorkPartWithoutAFilter) {
  char message[] = "m";
  char title[] = "t";
  const Selection selection = host->select_object(message, title);
  EXPECT_EQ(selection.result, 0);
  EXPECT_EQ(selection.response, MORVEX_SELECT_OBJECT_SELECTED);
  EXPECT_EQ(selection.object, 21u);
  EXPECT_EQ(fake.scope, UF_UI_SEL_SCOPE_WORK_PART_AND_OCC);
  EXPECT_FALSE(fake.init_proc_given);
}

TEST_F(NxOpenHostReplace, AComponentsDataAndLayerComeFromTheCodePage) {
  const std::optional<ComponentData> data = host->ask_component_data(21);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->part_file, u"Z:\\mould\\pin \u00e9.prt");
  EXPECT_EQ(data->reference_set, u"MODEL");
  EXPECT_EQ(data->instance_name, u"PIN");
  EXPECT_EQ(data->origin[0], 5);
  EXPECT_EQ(data->matrix[4], -1);
  // The layer comes from a separate call, the display properties, and not from the component data.
  EXPECT_EQ(host->ask_layer(21), 7);
}

TEST_F(NxOpenHostReplace, TheInstanceOfTheOccurrenceIsRemovedAndOnlyIt) {
  EXPECT_EQ(host->remove_component(21), 0);
  // The host is given occurrence 21 but must remove instance 40, the tag the fake answers for it;
  // passing 21 straight on would fail here.
  EXPECT_EQ(fake.removed, std::vector<tag_t>{40});
  // Without an instance the method has to answer non-zero by itself, since the fake's removal
  // would have answered 0.
  fake.instance = NULL_TAG;
  EXPECT_NE(host->remove_component(22), 0);
  EXPECT_EQ(fake.removed.size(), 1u) << "no instance, nothing removed";
}

TEST_F(NxOpenHostReplace, TheReferenceSetIsHandedOnAndNoneGoesAsNull) {
  double origin[3] = {};
  double axes[6] = {1, 0, 0, 0, 1, 0};
  EXPECT_EQ(host->add_component(1, u"Z:\\a.prt", u"MODEL", u"A", origin, axes, 7), 0);
  EXPECT_EQ(fake.refset, std::optional<std::string>("MODEL"));
  EXPECT_EQ(fake.layer, 7);
  // An empty reference set must arrive as a null pointer; an empty string would be recorded as a
  // value and fail the check below.
  EXPECT_EQ(host->add_component(1, u"Z:\\a.prt", u"", u"A", origin, axes, 1), 0);
  EXPECT_EQ(fake.refset, std::nullopt);
}

TEST_F(NxOpenHostReplace, TheMarksIdIsKeptAndTakenBackTo) {
  // Starts at 0, so the 12 expected below can come only from the id the fake wrote, which then has
  // to reach the undo call unchanged.
  UF_UNDO_mark_id_t mark = 0;
  EXPECT_EQ(host->set_visible_undo_mark_with_id(u"Morvex X", mark), 0);
  EXPECT_EQ(mark, 12);
  EXPECT_EQ(host->undo_to_mark(mark), 0);
  EXPECT_EQ(fake.undone_to, 12);
}

}  // namespace
}  // namespace morvex
