// Occurrences at every level: the children of each, a tag of its own for
// every place a part is shown, the part each shows, and the fault rules.
#include <set>
#include <vector>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

// The mould holds the plate twice; the plate holds two pins.
const char kMould[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "plate.prt", "instance_name": "PLATE_A"},
  {"part": "plate.prt", "instance_name": "PLATE_B"}]})";
const char kPlate[] = R"({"expressions": [], "attributes": [], "components": [
  {"part": "pin.prt", "instance_name": "P1"},
  {"part": "pin.prt", "instance_name": "P2"}]})";
const char kEmpty[] = R"({"expressions": [], "attributes": [], "components": []})";

class Occurrences : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("top.prt", kMould);
    write("plate.prt", kPlate);
    write("pin.prt", kEmpty);
  }
  std::vector<tag_t> children(tag_t occurrence, int expected_count = -1) {
    tag_t* array = nullptr;
    const int count = UF_ASSEM_ask_part_occ_children(occurrence, &array);
    if (expected_count >= 0) {
      EXPECT_EQ(count, expected_count);
    }
    std::vector<tag_t> tags(array, array + (count > 0 ? count : 0));
    UF_free(array);
    return tags;
  }
  tag_t tag_of(const std::string& relative) {
    return UF_PART_ask_part_tag(windows(relative).c_str());
  }
};

TEST_F(Occurrences, EveryPlaceAPartIsShownHasItsOwnOccurrence) {
  const tag_t mould = open("top.prt");
  ASSERT_NE(mould, NULL_TAG);
  const tag_t root = UF_ASSEM_ask_root_part_occ(mould);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(root), mould);
  const std::vector<tag_t> plates = children(root, 2);
  std::set<tag_t> pins;
  for (const tag_t plate : plates) {
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(plate), tag_of("plate.prt"));
    for (const tag_t pin : children(plate, 2)) {
      EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(pin), tag_of("pin.prt"));
      EXPECT_EQ(children(pin, 0).size(), 0u);
      pins.insert(pin);
    }
  }
  EXPECT_EQ(pins.size(), 4u) << "the two plates' pins are four occurrences";
  // Asked again, the same occurrences.
  EXPECT_EQ(children(plates[1]), children(plates[1]));
  // The plate's own root occurrence shows its pins as its components.
  EXPECT_EQ(children(UF_ASSEM_ask_root_part_occ(tag_of("plate.prt"))).size(), 2u);
}

TEST_F(Occurrences, APartNotLoadedShowsNothingAndNoOccurrenceHasNoChildren) {
  std::filesystem::remove(root / "plate.prt");
  const tag_t mould = open("top.prt");
  const std::vector<tag_t> plates = children(UF_ASSEM_ask_root_part_occ(mould), 2);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(plates[0]), NULL_TAG);
  EXPECT_EQ(children(plates[0], 0).size(), 0u);
  EXPECT_EQ(children(mould, 0).size(), 0u) << "a part is no occurrence";
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(987654), NULL_TAG);
}

TEST_F(Occurrences, AFaultRuleFailsEitherCall) {
  const tag_t mould = open("top.prt");
  const tag_t root = UF_ASSEM_ask_root_part_occ(mould);
  ASSERT_EQ(add_fail_rule("UF_ASSEM_ask_part_occ_children#2"), std::nullopt);
  ASSERT_EQ(add_fail_rule("UF_ASSEM_ask_prototype_of_occ"), std::nullopt);
  EXPECT_EQ(children(root).size(), 2u);
  EXPECT_EQ(children(root, 0).size(), 0u);  // the second call hands nothing
  EXPECT_EQ(children(root).size(), 2u);
  EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(root), NULL_TAG);
}

}  // namespace
}  // namespace morvex::standin::testing
