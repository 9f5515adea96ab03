#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "assembly_host.h"
#include "driver/tell_designer.h"
#include "replace/replace_instances.h"
#include "replace/select_replaced_part.h"

namespace morvex {
namespace {

using morvex::testing::AssemblyHost;
using morvex::testing::HeldComponent;

// The designer is told what a step answers, as the driver tells it;
// answers whether the step worked.
template <typename Made>
bool told(Host& host, const Outcome<Made>& outcome) {
  if (!outcome) tell_designer(host, outcome.failure());
  return outcome.ok();
}
// The replacement's own report is told too.
bool told(Host& host, const Outcome<std::u16string>& replaced) {
  if (replaced) host.message(*replaced);
  return told<std::u16string>(host, replaced);
}

const std::u16string kOldPin = u"Z:\\mould\\Zu_EJP-D6-L150_0107093005.prt";
const std::u16string kNewPin = u"Z:\\mould\\Zu_EJP-D6-L200_0108100000.prt";
const std::u16string kPlate = u"Z:\\mould\\plate.prt";
const std::u16string kMark = u"Morvex EJP-D6-L200";

// The work part: three instances of a pin an import made, each at its own
// place, turn, layer and reference set, and a plate between them.
class Replace : public ::testing::Test {
 protected:
  void SetUp() override {
    old_part = host.load(kOldPin, u"EJP-D6-L150");
    host.load(kNewPin, u"EJP-D6-L200");
    host.load(kPlate, std::nullopt);
    first = host.hold({0, kOldPin, u"", u"Zu_EJP-D6-L150_0107093005", {0, 0, 50}, {}, 1});
    host.hold({0, kPlate, u"MODEL", u"PLATE", {0, 0, -35}, {}, 3});
    host.hold({0,
               kOldPin,
               u"MODEL",
               u"Zu_EJP-D6-L150_0107093005",
               {120, 0, 50},
               {0, 1, 0, -1, 0, 0, 0, 0, 1},
               7});
    host.hold({0, kOldPin, u"BODY", u"PIN_C", {-5.5, 80, 50}, {0, 0, 1, 1, 0, 0, 0, 1, 0}, 250});
    before = host.components;
  }
  void select(tag_t object, int response = MORVEX_SELECT_OBJECT_SELECTED) {
    host.selection = {0, response, object};
  }
  bool replace() {
    select(first);
    const Outcome<ReplacedPart> replaced = select_replaced_part(host, AssemblyHost::kWorkPart);
    EXPECT_TRUE(replaced.ok());
    return told(host, replace_instances(host, AssemblyHost::kWorkPart, *replaced, kNewPin,
                                        u"Zu_EJP-D6-L200_0108100000", kMark));
  }

  AssemblyHost host;
  tag_t old_part = NULL_TAG;
  tag_t first = NULL_TAG;
  std::vector<HeldComponent> before;
};

TEST_F(Replace, EveryInstanceBecomesTheNewPartWhereItStoodAndTheRestStays) {
  ASSERT_TRUE(replace());
  ASSERT_EQ(host.components.size(), before.size());
  // The plate first: the pins were taken out and added again, in order.
  EXPECT_EQ(host.components[0], before[1]);
  for (std::size_t i = 0; i < 3; ++i) {
    const HeldComponent& was = before[i == 0 ? 0 : i + 1];
    const HeldComponent& is = host.components[i + 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(is.part_file, kNewPin);
    EXPECT_EQ(is.instance_name, u"Zu_EJP-D6-L200_0108100000");
    EXPECT_EQ(is.origin, was.origin);
    EXPECT_EQ(is.matrix, was.matrix);
    EXPECT_EQ(is.layer, was.layer);
    EXPECT_EQ(is.reference_set, was.reference_set);
  }
  EXPECT_EQ(host.marks, std::vector<std::u16string>{kMark});
  EXPECT_EQ(host.undos, 0);
  EXPECT_EQ(host.messages, std::vector<std::u16string>{u"Morvex replaced 3 instances of "
                                                       u"Zu_EJP-D6-L150_0107093005.prt with "
                                                       u"Zu_EJP-D6-L200_0108100000.prt."});
}

// Each way NX refuses half way leaves the work part as it was, taken back
// to the one mark; without a mark nothing is touched.
TEST_F(Replace, ARefusalHalfWayChangesNothing) {
  struct Case {
    const char* what;
    int fail_remove_at;
    int fail_add_at;
    bool fail_mark;
    int undos;
  };
  const Case cases[] = {
      {"the first remove", 1, 0, false, 1}, {"the third remove", 3, 0, false, 1},
      {"the first add", 0, 1, false, 1},    {"the last add", 0, 3, false, 1},
      {"the undo mark", 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host = AssemblyHost();
    SetUp();
    host.fail_remove_at = c.fail_remove_at;
    host.fail_add_at = c.fail_add_at;
    host.fail_mark = c.fail_mark;
    EXPECT_FALSE(replace());
    EXPECT_EQ(host.components, before);
    EXPECT_EQ(host.undos, c.undos);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].rfind(u"Morvex replaced nothing: ", 0), 0u);
  }
}

TEST_F(Replace, MemoryRunningOutHalfWayTakesTheWorkPartBack) {
  host.throw_at_add = 2;
  EXPECT_THROW(replace(), std::bad_alloc);
  EXPECT_EQ(host.components, before);
  EXPECT_EQ(host.undos, 1);
}

// A component whose part NX does not name might be one of the replaced
// part's instances: replacing the others would leave it behind.
TEST_F(Replace, AComponentOfAPartNXDoesNotNameStopsTheReplacement) {
  select(first);
  const Outcome<ReplacedPart> replaced = select_replaced_part(host, AssemblyHost::kWorkPart);
  host.unnamed_file = kPlate;
  EXPECT_FALSE(told(
      host, replace_instances(host, AssemblyHost::kWorkPart, *replaced, kNewPin, u"X", kMark)));
  EXPECT_EQ(host.components, before);
  EXPECT_TRUE(host.marks.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind(u"Morvex replaced nothing: ", 0), 0u);
}

TEST_F(Replace, AnUndoNXRefusesToldWithTheMarkToUndoTo) {
  host.fail_add_at = 2;
  host.fail_undo = true;
  EXPECT_FALSE(replace());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(u"Edit > Undo to \"Morvex EJP-D6-L200\" does."),
            std::u16string::npos);
}

TEST_F(Replace, TheSamePartAgainChangesNothing) {
  select(first);
  const Outcome<ReplacedPart> replaced = select_replaced_part(host, AssemblyHost::kWorkPart);
  EXPECT_FALSE(told(
      host, replace_instances(host, AssemblyHost::kWorkPart, *replaced, kOldPin, u"X", kMark)));
  EXPECT_EQ(host.components, before);
  EXPECT_TRUE(host.marks.empty());
  EXPECT_EQ(host.messages.size(), 1u);
}

// A selection is taken only of a component an import made that the work
// part holds itself; every other is refused with a reason, or, cancelled,
// ends without a word.
TEST_F(Replace, ASelectionNoImportMadeOrNoneIsRefusedOrEndsQuietly) {
  const tag_t plate = before[1].occurrence;
  struct Case {
    const char* what;
    Selection selection;
    bool layer_fails;
    bool selected;
    const char16_t* told;  // the start of the message
  };
  const Case cases[] = {
      {"cancel", {0, MORVEX_SELECT_CANCEL, NULL_TAG}, false, false, nullptr},
      {"back", {0, MORVEX_SELECT_BACK, NULL_TAG}, false, false, nullptr},
      {"OK without an object", {0, MORVEX_SELECT_OK, NULL_TAG}, false, false, nullptr},
      {"the dialog fails",
       {4, 0, NULL_TAG},
       false,
       false,
       u"The selection dialog could not be shown."},
      {"no component",
       {0, MORVEX_SELECT_OBJECT_SELECTED, 999},
       false,
       false,
       u"Morvex replaces a component of the work part; that is none."},
      {"no import made it",
       {0, MORVEX_SELECT_OBJECT_SELECTED_BY_NAME, plate},
       false,
       false,
       u"Morvex cannot replace plate.prt: no import made it (it carries no Zu_Order)."},
      {"a layer NX does not give",
       {0, MORVEX_SELECT_OBJECT_SELECTED, first},
       true,
       false,
       u"Morvex cannot replace Zu_EJP-D6-L150_0107093005.prt: NX does"},
      {"by name", {0, MORVEX_SELECT_OBJECT_SELECTED_BY_NAME, first}, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.messages.clear();
    host.selection = c.selection;
    host.fail_layer = c.layer_fails;
    const Outcome<ReplacedPart> replaced = select_replaced_part(host, AssemblyHost::kWorkPart);
    EXPECT_EQ(told(host, replaced), c.selected);
    if (c.told == nullptr) {
      EXPECT_TRUE(host.messages.empty());
    } else {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].rfind(c.told, 0), 0u)
          << std::string(host.messages[0].begin(), host.messages[0].end());
    }
    if (c.selected) {
      EXPECT_EQ(replaced->part, old_part);
      EXPECT_EQ(replaced->part_file, kOldPin);
    }
    EXPECT_EQ(host.components, before);
  }
}

// A pin an import made that sits only deeper, in a sub-assembly of the work
// part: the work part holds no instance of it itself.
TEST(ReplaceSelection, APartTheWorkPartDoesNotHoldItselfIsRefused) {
  AssemblyHost host;
  host.load(kOldPin, u"EJP-D6-L150");
  host.load(kPlate, std::nullopt);
  host.hold({0, kPlate, u"", u"PLATE", {}, {}, 1});
  host.deeper.push_back({500, kOldPin, u"", u"PIN", {}, {}, 1});
  host.selection = {0, MORVEX_SELECT_OBJECT_SELECTED, 500};
  EXPECT_FALSE(told(host, select_replaced_part(host, AssemblyHost::kWorkPart)));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            u"Morvex cannot replace Zu_EJP-D6-L150_0107093005.prt: the work "
            u"part itself holds no instance of it.");
}

}  // namespace
}  // namespace morvex
