// Expressions: edits on the work part, evaluation in dependency order.
#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// Only the entries of the list; part_with_expressions puts the part around them. The order matters
// to the tests: L stands before HD and HT, and only HD refers to another expression.
const char kPin[] = R"({"name": "D", "formula": "6"}, {"name": "L", "formula": "150"},
    {"name": "HD", "formula": "D + 4"}, {"name": "HT", "formula": "5"})";

class Expressions : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    fresh_pin();
  }
  void fresh_pin() {
    // Closed before the file is rewritten, so that open loads the new text and no edits of an
    // earlier case remain.
    UF_PART_close(UF_ASSEM_ask_work_part(), 0, 1);
    write("pin.prt", part_with_expressions(kPin));
    ASSERT_NE(open("pin.prt"), NULL_TAG);
  }
  // The saved expressions by name: formula and value.
  std::map<std::string, nlohmann::json> saved() {
    // Reads through the file: the work part is saved over pin.prt and then parsed, so calling this
    // also writes to disk.
    EXPECT_EQ(UF_PART_save(), 0);
    const nlohmann::json part = json_of("pin.prt");
    std::map<std::string, nlohmann::json> by_name;
    for (const auto& expression : part["expressions"]) {
      by_name[expression["name"]] = expression;
    }
    return by_name;
  }
};

TEST_F(Expressions, EditsAreRefusedUnlessTheyNameAnExpressionWithAFormulaThatParses) {
  struct Case {
    const char* edit;
    bool accepted;
    const char* formula_of_d;  // afterwards
  };
  const Case cases[] = {
      {"D=8", true, "8"},
      {" D = 2 * 4 ", true, "2 * 4"},
      {"D=NOPE*2", true, "NOPE*2"},  // references are checked at the update
      {"D=max(3, 9)", true, "max(3, 9)"},
      {"NOPE=1", false, "6"},
      {"d=1", false, "6"},  // names keep their letter case
      {"D", false, "6"},
      {"D=", false, "6"},
      {"D=6+", false, "6"},
      {"D=(6", false, "6"},
      {"D=x=1", false, "6"},
      {"D=1,2", false, "6"},
  };
  for (const Case& c : cases) {
    // D starts from 6 in each case, so a refused edit must leave 6 in the saved file. An accepted
    // one stores its formula trimmed at the ends only: 2 * 4 keeps its inner spaces.
    ASSERT_EQ(UF_MODL_edit_exp("D=6"), 0);
    EXPECT_EQ(UF_MODL_edit_exp(c.edit) == 0, c.accepted) << c.edit;
    EXPECT_EQ(saved()["D"]["formula"], c.formula_of_d) << c.edit;
  }
  EXPECT_NE(UF_MODL_edit_exp(nullptr), 0);
}

TEST_F(Expressions, TheUpdateEvaluatesInDependencyOrderAndStoresTheValues) {
  ASSERT_EQ(UF_MODL_edit_exp("D=8"), 0);
  ASSERT_EQ(UF_MODL_edit_exp("HT=HD/2"), 0);  // depends on HD, which is listed before it
  ASSERT_EQ(UF_MODL_edit_exp("L=HT*10"), 0);  // listed before what it depends on
  EXPECT_EQ(UF_WAVE_update_session(), 0);
  auto expressions = saved();
  // D=8 gives HD = 8 + 4 = 12, then HT = 12 / 2 = 6, then L = 6 * 10 = 60.
  EXPECT_DOUBLE_EQ(expressions["HD"]["value"].get<double>(), 12.0);
  EXPECT_DOUBLE_EQ(expressions["HT"]["value"].get<double>(), 6.0);
  EXPECT_DOUBLE_EQ(expressions["L"]["value"].get<double>(), 60.0);
}

// The stand-in keeps what it parsed from one update to the next: every
// update must still see the values of the update at hand.
TEST_F(Expressions, UpdateAfterUpdateEvaluatesEachFormulaWithTheValuesOfItsOwnPart) {
  struct Case {
    const char* d;
    double value_of_d;
    double value_of_hd;
  };
  const Case cases[] = {
      {"8", 8, 12},   {"007", 7, 11}, {"6.5", 6.5, 10.5}, {"0.1", 0.1, 4.1}, {"1e3", 1000, 1004},
      {"2*3", 6, 10}, {"8", 8, 12},   {"-2", -2, 2},      {"9.", 9, 13},     {"L / 10", 15, 19},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      fresh_pin();
      ASSERT_EQ(UF_MODL_edit_exp(("D=" + std::string(c.d)).c_str()), 0) << c.d;
      EXPECT_EQ(UF_WAVE_update_session(), 0) << c.d;
      std::map<std::string, nlohmann::json> expressions = saved();
      EXPECT_DOUBLE_EQ(expressions["D"]["value"].get<double>(), c.value_of_d) << c.d;
      EXPECT_DOUBLE_EQ(expressions["HD"]["value"].get<double>(), c.value_of_hd) << c.d;
    }
  }
}

TEST_F(Expressions, TheUpdateFailsOnUnknownReferencesCyclesAndValuesThatAreNoNumbers) {
  struct Case {
    std::vector<const char*> edits;
    std::vector<const char*> without_value;  // and every other one keeps its value
  };
  // A failure spreads to dependents: D=1/0 also costs HD, which is D + 4, while L and HT keep
  // their values. HT=HT+1 is a cycle of one.
  const Case cases[] = {
      {{"L=D*NOPE"}, {"L"}},    {{"D=HD", "HD=D+4"}, {"D", "HD"}}, {{"HT=HT+1"}, {"HT"}},
      {{"D=1/0"}, {"D", "HD"}}, {{"D=sqrt(-1)"}, {"D", "HD"}},
  };
  for (const Case& c : cases) {
    fresh_pin();
    // An edit is checked for syntax and for its own name only, so these are accepted and the
    // trouble surfaces at the update.
    for (const char* edit : c.edits) ASSERT_EQ(UF_MODL_edit_exp(edit), 0) << edit;
    EXPECT_NE(UF_WAVE_update_session(), 0) << c.edits[0];
    // The failing formulas are still in place, so a second update fails as well.
    EXPECT_NE(UF_MODL_update_all_features(), 0) << c.edits[0];
    auto expressions = saved();
    for (const auto& [name, expression] : expressions) {
      const bool fails =
          std::find(c.without_value.begin(), c.without_value.end(), name) != c.without_value.end();
      EXPECT_EQ(expression["value"].is_null(), fails) << c.edits[0] << ": " << name;
    }
  }
}

// Why a call failed is told without a journal, until the next call begins:
// the edit's refusal, and each evaluation that failed in the update.
TEST_F(Expressions, TheLastCallTellsWhyItFailedUntilTheNextBegins) {
  fresh_pin();
  EXPECT_NE(UF_MODL_edit_exp("NOPE=1"), 0);
  const CallRefusal edit = last_call_refusal();
  EXPECT_NE(edit.error.find("NOPE"), std::string::npos) << edit.error;
  EXPECT_TRUE(edit.errors.empty());

  ASSERT_EQ(UF_MODL_edit_exp("L=D*NOPE"), 0);
  EXPECT_TRUE(last_call_refusal().error.empty());
  EXPECT_NE(UF_WAVE_update_session(), 0);
  const CallRefusal update = last_call_refusal();
  ASSERT_EQ(update.errors.size(), 1u);
  EXPECT_EQ(update.errors[0].rfind("L:", 0), 0u) << update.errors[0];

  EXPECT_EQ(UF_ASSEM_ask_work_part() != NULL_TAG, true);
  EXPECT_TRUE(last_call_refusal().errors.empty());
}

TEST_F(Expressions, EditsAndUpdatesNeedAWorkPart) {
  UF_PART_close(UF_ASSEM_ask_work_part(), 0, 1);
  EXPECT_NE(UF_MODL_edit_exp("D=8"), 0);
  EXPECT_NE(UF_MODL_update(), 0);
  EXPECT_NE(UF_PART_save(), 0);
  EXPECT_EQ(UF_WAVE_update_session(), 0) << "nothing loaded, nothing fails";
}

}  // namespace
}  // namespace morvex::standin::testing
