// The work part inside a displayed assembly: which occurrence NX's
// set-work-part takes, what the part calls answer, points mapped between
// the two frames, and the point dialog's frame.
#include <array>
#include <deque>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// A mould with the plate twice: first inside a frame at (0, 0, 50) turned a
// quarter turn about Z (the plate at (10, 0, 0) in it), then directly.
const char kMould[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "frame.prt", "instance_name": "FRAME", "origin": [0, 0, 50],
   "orientation": [0, 1, 0, -1, 0, 0, 0, 0, 1]},
  {"part": "plate.prt", "instance_name": "PLATE_2", "origin": [500, 0, 0]}]})";
const char kFrame[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "plate.prt", "instance_name": "PLATE", "origin": [10, 0, 0]}]})";
const char kEmpty[] = R"({"expressions": [], "attributes": [], "components": []})";

class WorkPartInAssembly : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("top.prt", kMould);
    write("frame.prt", kFrame);
    write("plate.prt", kEmpty);
    write("loose.prt", kEmpty);
  }
  std::optional<std::string> show(const std::string& work) {
    return open_display_and_work_part((root / "top.prt").string(), (root / work).string());
  }
  tag_t tag_of(const std::string& relative) {
    return UF_PART_ask_part_tag(windows(relative).c_str());
  }
  std::array<double, 3> map(int from, std::array<double, 3> point, int to, int expected = 0) {
    std::array<double, 3> mapped{};
    EXPECT_EQ(UF_CSYS_map_point(from, point.data(), to, mapped.data()), expected);
    return mapped;
  }
};

void expect_near(const std::array<double, 3>& got, const std::array<double, 3>& wanted) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], wanted[i], 1e-9) << i;
}

TEST_F(WorkPartInAssembly, TheFirstOccurrenceDepthFirstBecomesTheWorkPartAndTheMouldStays) {
  ASSERT_EQ(show("plate.prt"), std::nullopt);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), tag_of("plate.prt"));
  EXPECT_EQ(UF_PART_ask_display_part(), tag_of("top.prt"));
  // The occurrence inside the frame, the first met: its origin on screen.
  expect_near(map(UF_CSYS_WORK_COORDS, {0, 0, 0}, UF_CSYS_ROOT_COORDS), {0, 10, 50});
  expect_near(map(UF_CSYS_ROOT_COORDS, {5, 10, 50}, UF_CSYS_WORK_COORDS), {0, -5, 0});
  // The displayed part's WCS is its absolute coordinate system here.
  expect_near(map(UF_CSYS_ROOT_WCS_COORDS, {5, 10, 50}, UF_CSYS_WORK_COORDS), {0, -5, 0});
  expect_near(map(UF_CSYS_ROOT_COORDS, {5, 10, 50}, UF_CSYS_ROOT_WCS_COORDS), {5, 10, 50});
  map(UF_CSYS_ROOT_COORDS, {0, 0, 0}, 4, 2);

  // Displaying a part makes it the work part too; set-work-part goes back.
  EXPECT_EQ(UF_PART_set_display_part(tag_of("frame.prt")), 0);
  EXPECT_EQ(UF_PART_ask_display_part(), tag_of("frame.prt"));
  EXPECT_EQ(UF_ASSEM_ask_work_part(), tag_of("frame.prt"));
  expect_near(map(UF_CSYS_ROOT_COORDS, {1, 2, 3}, UF_CSYS_WORK_COORDS), {1, 2, 3});
  EXPECT_EQ(UF_PART_set_display_part(tag_of("top.prt")), 0);
  EXPECT_EQ(UF_ASSEM_set_work_part(tag_of("plate.prt")), 0);
  expect_near(map(UF_CSYS_ROOT_COORDS, {5, 10, 50}, UF_CSYS_WORK_COORDS), {0, -5, 0});
  // The displayed part itself, and a part outside it.
  EXPECT_EQ(UF_ASSEM_set_work_part(tag_of("top.prt")), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), tag_of("top.prt"));
  tag_t loose = NULL_TAG;
  UF_PART_load_status_t status{};
  ASSERT_EQ(UF_PART_open(windows("loose.prt").c_str(), &loose, &status), 0);
  release(status);
  ASSERT_EQ(UF_PART_set_display_part(tag_of("top.prt")), 0);
  EXPECT_NE(UF_ASSEM_set_work_part(loose), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), tag_of("top.prt")) << "a refusal changes nothing";
}

TEST_F(WorkPartInAssembly, OnlyAPartOfTheDisplayedAssemblyIsTaken) {
  EXPECT_NE(show("loose.prt"), std::nullopt);
  ASSERT_EQ(show("top.prt"), std::nullopt);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), UF_PART_ask_display_part());
}

// The designer types what he picks on screen; the dialog hands it back in
// the work part's coordinates, and shows the current point on screen.
TEST_F(WorkPartInAssembly, ThePointDialogAnswersInTheWorkPartsCoordinates) {
  ASSERT_EQ(show("plate.prt"), std::nullopt);
  std::deque<std::optional<std::string>> answers = {"5 10 50", "pick 0 10 50", ""};
  set_line_source([&]() -> std::optional<std::string> {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> line = answers.front();
    answers.pop_front();
    return line;
  });
  char cue[] = "Select Positioning Point!";
  int method = 0;
  tag_t point_tag = NULL_TAG;
  double point[3] = {0, 0, 0};
  int response = 0;
  const std::array<std::array<double, 3>, 3> wanted = {{{0, -5, 0}, {0, 0, 0}, {0, 0, 0}}};
  for (const std::array<double, 3>& expected : wanted) {
    ASSERT_EQ(UF_UI_point_construct(cue, &method, &point_tag, point, &response), 0);
    expect_near({point[0], point[1], point[2]}, expected);
  }
}

}  // namespace
}  // namespace morvex::standin::testing
