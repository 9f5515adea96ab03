/*
 * Plays a designer's answers to the point dialog against place_instances and checks what the host
 * is asked to do. run() installs fakes on a strict mock, each of which writes its name into
 * `calls`, then places the part and passes a failure on to tell_designer. Tests mostly compare the
 * whole of `calls`, so a missing, extra or misplaced host call shows up. `seen` and `added` keep
 * the values that went with the dialogs and the adds.
 */
#include "placement/place_instances.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "driver/tell_designer.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MockHost;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Matcher;
using ::testing::StrEq;
using ::testing::StrictMock;

constexpr tag_t kWorkPart = 3;
const std::u16string kNewPartPath = u"C:\\A\\\\Zu_P1_0107093005.prt";
const std::u16string kInstanceName = u"Zu_P1_0107093005";
// The accented letter takes the undo mark's name beyond ASCII. The fake records it as UTF-8, so
// the expected texts below match only when narrow literals are compiled as UTF-8.
const std::u16string kOrderCode = u"P1 \u00e9";

// What the designer does in one showing of the point dialog.
struct Pick {
  // Anything but 0 is a failed dialog, and the other fields then do not count.
  int result;  // the dialog's own return code
  // 1 and 2 place an instance and bring the dialog back; the other values tried here end the
  // placement.
  int response;
  std::array<double, 3> point;
  int method;
  tag_t point_tag;
};

// The dialog's state as it was on entry, before the scripted pick overwrote it.
struct Seen {
  int method;
  tag_t point_tag;
  std::array<double, 3> point;
  int response;
};

// One add as the host received it. The origin and orientation arrive as bare pointers, so their
// values are copied and later picks cannot change them.
struct Added {
  tag_t parent;
  std::u16string part_path;
  std::u16string instance_name;
  std::array<double, 3> origin;
  std::array<double, 6> orientation;
  int layer;
};

class PlaceInstances : public ::testing::Test {
 protected:
  // picks are answered in order; adds answers the host's add results in
  // order (0 when it runs out).
  void run(std::vector<Pick> picks, std::vector<int> add_results = {}, int mark_result = 0) {
    // WillRepeatedly also accepts no call at all, so how often and in what order things happen is
    // judged from `calls`, not by the mock.
    EXPECT_CALL(host, set_visible_undo_mark(_))
        .WillRepeatedly(Invoke([this, mark_result](const std::u16string& name) {
          calls.push_back("mark " + to_utf8(name));
          return mark_result;
        }));
    // `picks` is captured by value because the expectation stays on the mock after run() has
    // returned.
    EXPECT_CALL(host, point_construct(_, _))
        .WillRepeatedly(Invoke([this, picks](char* cue, PointDialogState& state) {
          EXPECT_STREQ(cue, "Select Positioning Point!");
          // Must come before the state is written below, or `seen` would hold this pick's own
          // answer. It also moves the script on: the first showing makes the size 1 and so reads
          // pick 0.
          seen.push_back({state.method,
                          state.point_tag,
                          {state.point[0], state.point[1], state.point[2]},
                          state.response});
          calls.push_back("pick");
          // A dialog shown more often than the script allows makes at() throw, so a placement that
          // does not stop cannot loop for ever.
          const Pick& pick = picks.at(seen.size() - 1);
          state.method = pick.method;
          state.point_tag = pick.point_tag;
          for (int i = 0; i < 3; ++i) state.point[i] = pick.point[i];
          state.response = pick.response;
          return pick.result;
        }));
    EXPECT_CALL(host, add_part_to_assembly(_, _, _, _, _, _))
        .WillRepeatedly(Invoke([this, add_results](tag_t parent, const std::u16string& path,
                                                   const std::u16string& name, double origin[3],
                                                   double orientation[6], int layer) {
          Added a{parent, path, name, {}, {}, layer};
          std::memcpy(a.origin.data(), origin, sizeof(double) * 3);
          std::memcpy(a.orientation.data(), orientation, sizeof(double) * 6);
          added.push_back(a);
          calls.push_back("add");
          // The add is already counted here, so the first one reads add_results[0]. With {7, 1}
          // both of the first two are refused and a third would succeed.
          return added.size() <= add_results.size() ? add_results[added.size() - 1] : 0;
        }));
    EXPECT_CALL(host, update_model()).WillRepeatedly(Invoke([this] {
      calls.push_back("update");
      return 0;
    }));
    EXPECT_CALL(host, refresh_display()).WillRepeatedly(Invoke([this] {
      calls.push_back("refresh");
    }));
    // Only the narrow overload is expected; a message sent as UTF-16 text would fail on the strict
    // mock.
    EXPECT_CALL(host, message(Matcher<const char*>(_)))
        .WillRepeatedly(
            Invoke([this](const char* text) { calls.push_back(std::string("message ") + text); }));
    // The designer is told of a failed dialog as the driver tells it.
    const Status placed =
        place_instances(host, kWorkPart, kNewPartPath, kInstanceName, undo_mark_name(kOrderCode));
    if (!placed) tell_designer(host, placed.failure());
  }

  StrictMock<MockHost> host;
  std::vector<Seen> seen;
  std::vector<Added> added;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Without an accepted pick not even the undo mark is set, so `calls` holds the one showing alone.
TEST_F(PlaceInstances, AFirstAnswerOtherThanOneOrTwoAddsNothing) {
  for (int response : {0, 3, 4, 5, -1}) {
    calls.clear();
    // The length of `seen` picks the next answer, so a leftover entry would send the second round
    // beyond its one-pick script.
    seen.clear();
    run({{0, response, {1, 2, 3}, 1, 0}});
    EXPECT_EQ(calls, Calls{"pick"}) << response;
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(PlaceInstances, EachAcceptedPickAddsOneInstanceAtItsPoint) {
  // The fourth pick answers 3, so its point 9, 9, 9 must not turn up among the adds.
  run({{0, 1, {10, 0, 5}, 4, 100},
       {0, 2, {-2.5, 7, 0.125}, 4, 101},
       {0, 1, {1e-9, 3, 4}, 6, 102},
       {0, 3, {9, 9, 9}, 6, 103}});
  // One mark, before the first add: one Edit > Undo takes back all three.
  EXPECT_EQ(calls, (Calls{"pick", "mark Morvex P1 \u00e9", "add", "update", "refresh", "pick",
                          "add", "update", "refresh", "pick", "add", "update", "refresh", "pick"}));
  // Compared exactly: 1e-9 would be lost if the point were rounded or snapped to zero on its way
  // to the host.
  const std::array<std::array<double, 3>, 3> points = {
      {{10, 0, 5}, {-2.5, 7, 0.125}, {1e-9, 3, 4}}};
  ASSERT_EQ(added.size(), 3u);
  for (std::size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(added[i].parent, kWorkPart);
    EXPECT_EQ(added[i].part_path, kNewPartPath);
    EXPECT_EQ(added[i].instance_name, kInstanceName);
    EXPECT_EQ(added[i].origin, points[i]);
    // The X axis direction followed by the Y axis direction, so the part is placed unturned.
    EXPECT_EQ(added[i].orientation, (std::array<double, 6>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(added[i].layer, -1);
  }
}

TEST_F(PlaceInstances, RefusedAddsAreSilentAndTheDialogComesBack) {
  // Both adds are refused, with 7 and then 1. No update, refresh or message follows them, and the
  // mark set before the first add is not set again.
  run({{0, 1, {1, 0, 0}, 0, 0}, {0, 2, {2, 0, 0}, 0, 0}, {0, 4, {0, 0, 0}, 0, 0}}, {7, 1});
  EXPECT_EQ(calls, (Calls{"pick", "mark Morvex P1 \u00e9", "add", "pick", "add", "pick"}));
}

TEST_F(PlaceInstances, AFailingDialogEndsWithTheMessageAndKeepsEarlierInstances) {
  // The third showing fails with 9 although its response is 1, so the return code has to be looked
  // at before the response.
  run({{0, 1, {1, 0, 0}, 0, 0}, {0, 2, {2, 0, 0}, 0, 0}, {9, 1, {3, 0, 0}, 0, 0}});
  EXPECT_EQ(calls,
            (Calls{"pick", "mark Morvex P1 \u00e9", "add", "update", "refresh", "pick", "add",
                   "update", "refresh", "pick", "message UF_PART_point() is wrong!"}));
}

TEST_F(PlaceInstances, AMarkTheHostRefusesDoesNotStopThePlacementAndIsNotAskedAgain) {
  // The mark is refused with 9. It still appears once in `calls`, so the attempt counts as made
  // and the second add does not repeat it.
  run({{0, 1, {1, 0, 0}, 0, 0}, {0, 2, {2, 0, 0}, 0, 0}, {0, 3, {0, 0, 0}, 0, 0}}, {}, 9);
  EXPECT_EQ(calls, (Calls{"pick", "mark Morvex P1 \u00e9", "add", "update", "refresh", "pick",
                          "add", "update", "refresh", "pick"}));
  EXPECT_EQ(added.size(), 2u);
}

TEST_F(PlaceInstances, EveryPickStartsFromWhatThePreviousOneLeft) {
  run({{0, 1, {1, 2, 3}, 4, 55}, {0, 2, {6, 5, 4}, 7, 66}, {0, 3, {0, 0, 0}, 0, 0}});
  ASSERT_EQ(seen.size(), 3u);
  // The first showing starts with method 0, no point tag, the origin and response 2. After that
  // the whole state carries over, the response included: the second showing starts with the 1 that
  // the first pick answered.
  EXPECT_EQ(seen[0].method, 0);
  EXPECT_EQ(seen[0].point_tag, NULL_TAG);
  EXPECT_EQ(seen[0].point, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(seen[0].response, 2);
  EXPECT_EQ(seen[1].method, 4);
  EXPECT_EQ(seen[1].point_tag, 55u);
  EXPECT_EQ(seen[1].point, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(seen[1].response, 1);
  EXPECT_EQ(seen[2].method, 7);
  EXPECT_EQ(seen[2].point_tag, 66u);
  EXPECT_EQ(seen[2].point, (std::array<double, 3>{6, 5, 4}));
  EXPECT_EQ(seen[2].response, 2);
}

}  // namespace
}  // namespace morvex
