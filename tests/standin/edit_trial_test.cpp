// Edits tried on a template part without a session give what the host
// calls give in one.
#include "edit_trial.h"

#include <gtest/gtest.h>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// HD hangs on D, so an edit of D carries into it. head.prt is never written: naming a component is
// enough to count as an assembly.
constexpr const char* kPin = R"({"expressions": [
  {"name": "D", "formula": "4"}, {"name": "HD", "formula": "D + 4"}],
  "components": [{"part": "head.prt"}]})";

class EditTrialTest : public StandinTest {};

TEST_F(EditTrialTest, RefusesAndFailsAsTheCallsDo) {
  const TrialPartRead read = read_trial_part(write("pin.prt", kPin).string());
  ASSERT_TRUE(read.part) << read.error;
  EXPECT_TRUE(read.part->is_assembly);

  // Refusals line up with the edits by index and are empty where an edit is accepted. Spaces round
  // the name and formula are allowed; unknown_name tells a well-formed edit of a missing name from
  // bad text.
  const EditTrial trial = try_edits(*read.part, {" D = 6 ", "L=150", "D", "HD=(", "HD=D+1"});
  ASSERT_EQ(trial.refusals.size(), 5u);
  EXPECT_FALSE(trial.refusals[0]);
  ASSERT_TRUE(trial.refusals[1] && trial.refusals[2] && trial.refusals[3]);
  EXPECT_TRUE(trial.refusals[1]->unknown_name);
  EXPECT_EQ(trial.refusals[1]->reason, "no expression L");
  EXPECT_FALSE(trial.refusals[2]->unknown_name);
  EXPECT_EQ(trial.refusals[2]->reason, "not of the form name=formula");
  EXPECT_FALSE(trial.refusals[3]->unknown_name);
  EXPECT_FALSE(trial.refusals[4]);
  EXPECT_TRUE(trial.update_errors.empty());

  // The same edits on the part opened in a session.
  ASSERT_FALSE(open_work_part((root / "pin.prt").string()));
  EXPECT_EQ(UF_MODL_edit_exp(" D = 6 "), 0);
  EXPECT_NE(UF_MODL_edit_exp("L=150"), 0);
  EXPECT_NE(UF_MODL_edit_exp("HD=("), 0);
  // The refused edits changed nothing: D is 6 and HD still D + 4, so the update has nothing to
  // fail on.
  EXPECT_EQ(UF_WAVE_update_session(), 0);

  // There is one error for each expression left without a value: HD alone when it divides by zero,
  // but both D and HD once D=HD closes the loop.
  EXPECT_EQ(try_edits(*read.part, {"HD=D/0"}).update_errors.size(), 1u);
  EXPECT_EQ(try_edits(*read.part, {"D=HD"}).update_errors.size(), 2u);  // a cycle
}

TEST_F(EditTrialTest, OneTrierForManyTrialsAnswersAsFreshOnes) {
  const TrialPartRead read = read_trial_part(write("pin.prt", kPin).string());
  ASSERT_TRUE(read.part) << read.error;
  const std::vector<std::vector<std::string>> trials = {
      {"D=6"}, {"HD=D/0"}, {"D=HD"}, {"HD=(", "D=2"}, {"D=6"}, {"HD=NOPE+1"}, {"HD=D/0"}};
  EditTrier trier;
  for (const std::vector<std::string>& edits : trials) {
    SCOPED_TRACE(::testing::PrintToString(edits));
    const EditTrial reused = trier.try_edits(*read.part, edits);
    const EditTrial fresh = try_edits(*read.part, edits);
    EXPECT_EQ(reused.update_errors, fresh.update_errors);
    ASSERT_EQ(reused.refusals.size(), fresh.refusals.size());
    for (std::size_t i = 0; i < fresh.refusals.size(); ++i) {
      EXPECT_EQ(reused.refusals[i].has_value(), fresh.refusals[i].has_value());
    }
  }
  // The last trial set HD=D/0. Had that stayed in the trier or the part, D=6 alone would report an
  // error.
  EXPECT_TRUE(trier.try_edits(*read.part, {"D=6"}).update_errors.empty());
}

TEST_F(EditTrialTest, ReadsOnlyPartFiles) {
  EXPECT_FALSE(read_trial_part((root / "none.prt").string()).part);
  // A lone brace is not valid JSON, while the empty object below is a readable part without
  // components.
  const TrialPartRead broken = read_trial_part(write("broken.prt", "{").string());
  EXPECT_FALSE(broken.part);
  EXPECT_FALSE(broken.error.empty());
  const TrialPartRead plain = read_trial_part(write("plain.prt", "{}").string());
  ASSERT_TRUE(plain.part);
  EXPECT_FALSE(plain.part->is_assembly);
}

}  // namespace
}  // namespace morvex::standin::testing
