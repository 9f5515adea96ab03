// The console orientation dialog: one accepted answer a call, axes that NX
// would refuse asked again, the state carried over.
#include <array>
#include <deque>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

class CsysDialog : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("top.prt", R"({"expressions": [], "attributes": [], "components": []})");
    ASSERT_EQ(open_work_part((root / "top.prt").string()), std::nullopt);
  }
  int pick() {
    char title[] = "Select Positioning CSYS!";
    return UF_UI_specify_csys(title, &option, matrix, origin, &csys_tag);
  }
  std::array<double, 3> origin_now() const { return {origin[0], origin[1], origin[2]}; }
  std::array<double, 9> matrix_now() const {
    std::array<double, 9> now{};
    std::copy(matrix, matrix + 9, now.begin());
    return now;
  }
  int option = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double origin[3] = {0, 0, 0};
  tag_t csys_tag = NULL_TAG;
};

// The responses are the dialog's own: 1 Back, 2 Cancel, 3 OK, 8 cannot be
// shown. Only OK changes the origin and axes; Z is X cross Y.
TEST_F(CsysDialog, EachAnswerGivesItsResponseAndTheStateCarriesOver) {
  struct Case {
    std::optional<std::string> line;
    int response;
    std::array<double, 3> origin;  // afterwards
    std::array<double, 9> matrix;
  };
  const std::array<double, 9> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const std::array<double, 9> tilted = {0.6, 0, -0.8, 0, 1, 0, 0.8, 0, 0.6};
  const Case cases[] = {
      {"10 20 30  0 1 0  -1 0 0", 3, {10, 20, 30}, turned},
      {"done", 2, {10, 20, 30}, turned},
      {"cancel", 2, {10, 20, 30}, turned},
      {std::nullopt, 2, {10, 20, 30}, turned},  // end of input
      {"-1.5e1,0,2, 0.6,0,-0.8, 0,1,0", 3, {-15, 0, 2}, tilted},
      {"Back", 1, {-15, 0, 2}, tilted},
      {"fail", 8, {-15, 0, 2}, tilted},
  };
  for (const Case& c : cases) {
    answer({c.line});
    const std::string shown = c.line ? *c.line : "(end)";
    EXPECT_EQ(pick(), c.response) << shown;
    EXPECT_EQ(origin_now(), c.origin) << shown;
    EXPECT_EQ(matrix_now(), c.matrix) << shown;
    EXPECT_EQ(csys_tag, NULL_TAG) << shown;
    EXPECT_TRUE(answers.empty()) << shown << ": one line a call";
  }
}

TEST_F(CsysDialog, AxesNxWouldRefuseAndAnswersItDoesNotUnderstandAreAskedAgain) {
  for (const char* refused : {
           "0 0 0  2 0 0  0 1 0",      // X not of length 1
           "0 0 0  1 0 0  0 0.5 0",    // Y not of length 1
           "0 0 0  1 0 0  1 0 0",      // parallel
           "0 0 0  1 0 0  0.6 0.8 0",  // not at right angles
           "0 0 0  0 0 0  0 1 0",      // no axis at all
           "1 2 3",                    // a point is no coordinate system
           "1 2 3  1 0 0  0 1",        // eight numbers
           "1 2 3  1 0 0  0 1 0  0",   // ten
           "1 2 x  1 0 0  0 1 0",      // a word
           "here",
           "done 1",
           "nan 0 0  1 0 0  0 1 0",
       }) {
    answer({std::string(refused), std::string("7 8 9  0 0 1  1 0 0"), std::string("done")});
    EXPECT_EQ(pick(), 3) << refused;
    EXPECT_EQ(origin_now(), (std::array<double, 3>{7, 8, 9})) << refused;
    EXPECT_EQ(matrix_now(), (std::array<double, 9>{0, 0, 1, 1, 0, 0, 0, 1, 0})) << refused;
    EXPECT_EQ(answers.size(), 1u) << refused;
  }
}

TEST_F(CsysDialog, WithoutAPartOrASessionOrWhenFailedItCannotBeShown) {
  answer({std::string("1 2 3  1 0 0  0 1 0")});
  ASSERT_EQ(add_fail_rule("UF_UI_specify_csys#1"), std::nullopt);
  EXPECT_EQ(pick(), 8);
  EXPECT_EQ(answers.size(), 1u) << "nothing is asked";
  UF_terminate();
  EXPECT_EQ(pick(), 8);
  ASSERT_EQ(UF_initialize(), 0);
  reset();
  ASSERT_EQ(UF_initialize(), 0);
  EXPECT_EQ(pick(), 7) << "no part is displayed";
  EXPECT_EQ(origin_now(), (std::array<double, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace morvex::standin::testing
