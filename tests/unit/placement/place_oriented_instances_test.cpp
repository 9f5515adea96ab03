#include "placement/place_oriented_instances.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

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

// What the designer does in one showing of the orientation dialog.
struct Pick {
  int response;
  std::array<double, 3> origin;
  std::array<double, 9> matrix;
};

struct Added {
  std::array<double, 3> origin;
  std::array<double, 6> orientation;
};

const std::array<double, 9> kTurnedAboutZ = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const std::array<double, 9> kTilted = {0.6, 0, 0.8, 0, 1, 0, -0.8, 0, 0.6};

class PlaceOrientedInstances : public ::testing::Test {
 protected:
  // picks are answered in order; adds answers the host's add results in
  // order (0 when it runs out).
  void run(std::vector<Pick> picks, std::vector<int> add_results = {}) {
    EXPECT_CALL(host, ask_display_part()).WillRepeatedly(::testing::Return(displayed));
    EXPECT_CALL(host, specify_csys(_, _))
        .WillRepeatedly(Invoke([this, picks](char* title, CsysDialogState& state) {
          EXPECT_STREQ(title, "Select Positioning CSYS!");
          seen.push_back(state.origin[0]);
          calls.push_back("pick");
          const Pick& pick = picks.at(seen.size() - 1);
          if (pick.response == MORVEX_CSYS_OK) {
            std::memcpy(state.origin, pick.origin.data(), sizeof state.origin);
            std::memcpy(state.matrix, pick.matrix.data(), sizeof state.matrix);
          }
          return pick.response;
        }));
    EXPECT_CALL(host, add_part_to_assembly(kWorkPart, kNewPartPath, kInstanceName, _, _, -1))
        .WillRepeatedly(
            Invoke([this, add_results](tag_t, const std::u16string&, const std::u16string&,
                                       double origin[3], double orientation[6], int) {
              Added a{};
              std::memcpy(a.origin.data(), origin, sizeof(double) * 3);
              std::memcpy(a.orientation.data(), orientation, sizeof(double) * 6);
              added.push_back(a);
              calls.push_back("add");
              const std::size_t k = added.size() - 1;
              return k < add_results.size() ? add_results[k] : 0;
            }));
    EXPECT_CALL(host, update_model()).WillRepeatedly(Invoke([this] {
      calls.push_back("update");
      return 0;
    }));
    EXPECT_CALL(host, refresh_display()).WillRepeatedly(Invoke([this] {
      calls.push_back("refresh");
    }));
    EXPECT_CALL(host, set_visible_undo_mark(std::u16string(u"Morvex EJP-6-150")))
        .WillRepeatedly(Invoke([this](const std::u16string&) {
          calls.push_back("mark");
          return 0;
        }));
    // The designer is told of a failed dialog as the driver tells it.
    const Status placed =
        place_oriented_instances(host, kWorkPart, kNewPartPath, kInstanceName, u"Morvex EJP-6-150");
    if (!placed) tell_designer(host, placed.failure());
  }

  StrictMock<MockHost> host;
  tag_t displayed = kWorkPart;
  std::vector<double> seen;  // the origin's X each showing started from
  std::vector<std::string> calls;
  std::vector<Added> added;
};

TEST_F(PlaceOrientedInstances, EachOkAddsAnInstanceAtItsOriginTurnedToItsXAndYAxes) {
  // Back and Cancel both end the picking without a word.
  for (const int end : {MORVEX_CSYS_BACK, MORVEX_CSYS_CANCEL}) {
    SCOPED_TRACE(end);
    seen.clear();
    calls.clear();
    added.clear();
    run({{MORVEX_CSYS_OK, {10, 20, 30}, kTurnedAboutZ},
         {MORVEX_CSYS_OK, {-5, 0, 2.5}, kTilted},
         {end, {}, {}}});
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].origin, (std::array<double, 3>{10, 20, 30}));
    EXPECT_EQ(added[0].orientation, (std::array<double, 6>{0, 1, 0, -1, 0, 0}));
    EXPECT_EQ(added[1].origin, (std::array<double, 3>{-5, 0, 2.5}));
    EXPECT_EQ(added[1].orientation, (std::array<double, 6>{0.6, 0, 0.8, 0, 1, 0}));
    // The undo mark once, right before the first add.
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "mark", "add", "update", "refresh", "pick",
                                               "add", "update", "refresh", "pick"}));
    // Each showing starts from what the one before left.
    EXPECT_EQ(seen, (std::vector<double>{0, 10, -5}));
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// The work part inside the displayed mould, at (100, 0, 0) turned half a
// turn about Z: what the dialog gives in the mould's frame is taken into the
// work part's, the axes as differences of mapped points. The dialog's own
// state stays in the mould's frame for the next pick.
TEST_F(PlaceOrientedInstances, APickInTheDisplayedAssemblyIsTakenIntoTheWorkPart) {
  displayed = 9;
  int failing = 0;  // the mapping that fails, counted from 1; 0: none
  int mapped = 0;
  EXPECT_CALL(host, map_point(UF_CSYS_ROOT_COORDS, _, UF_CSYS_WORK_COORDS, _))
      .WillRepeatedly(Invoke([&](int, const double* point, int, double* out) {
        if (++mapped == failing) return 5;
        out[0] = 100 - point[0];
        out[1] = -point[1];
        out[2] = point[2];
        return 0;
      }));
  run({{MORVEX_CSYS_OK, {130, 20, 5}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
       {MORVEX_CSYS_OK, {100, 0, 0}, kTurnedAboutZ},
       {MORVEX_CSYS_CANCEL, {}, {}}});
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].origin, (std::array<double, 3>{-30, -20, 5}));
  EXPECT_EQ(added[0].orientation, (std::array<double, 6>{-1, 0, 0, 0, -1, 0}));
  EXPECT_EQ(added[1].origin, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(added[1].orientation, (std::array<double, 6>{0, -1, 0, 1, 0, 0}));
  EXPECT_EQ(seen, (std::vector<double>{0, 130, 100}));
  ::testing::Mock::VerifyAndClearExpectations(&host);

  // A mapping the host refuses adds nothing, is told, and the dialog comes
  // back.
  for (const int refused : {1, 3}) {
    SCOPED_TRACE(refused);
    calls.clear();
    added.clear();
    seen.clear();
    failing = refused;
    mapped = 0;
    EXPECT_CALL(host, map_point(UF_CSYS_ROOT_COORDS, _, UF_CSYS_WORK_COORDS, _))
        .WillRepeatedly(Invoke([&](int, const double* point, int, double* out) {
          if (++mapped == failing) return 5;
          std::memcpy(out, point, sizeof(double) * 3);
          return 0;
        }));
    EXPECT_CALL(host, message(Matcher<const char*>(StrEq(
                          "The picked coordinate system could not be taken into the work part."))));
    run({{MORVEX_CSYS_OK, {1, 2, 3}, kTilted},
         {MORVEX_CSYS_OK, {4, 5, 6}, kTilted},
         {MORVEX_CSYS_BACK, {}, {}}});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].origin, (std::array<double, 3>{4, 5, 6}));
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "mark", "pick", "add", "update", "refresh",
                                               "pick"}));
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(PlaceOrientedInstances, ARefusedAddIsSilentAndTheDialogComesBack) {
  run({{MORVEX_CSYS_OK, {1, 2, 3}, kTurnedAboutZ},
       {MORVEX_CSYS_OK, {4, 5, 6}, kTurnedAboutZ},
       {MORVEX_CSYS_CANCEL, {}, {}}},
      {7, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"pick", "mark", "add", "pick", "add", "update",
                                             "refresh", "pick"}));
}

TEST_F(PlaceOrientedInstances, AnyOtherAnswerEndsThePickingWithItsMessage) {
  // No active part, cannot be shown now, and numbers the dialog never
  // answers (the point dialog's Back, 0).
  for (const int response : {MORVEX_CSYS_NO_ACTIVE_PART, MORVEX_CSYS_CANNOT_SHOW, 4, 0, -1}) {
    SCOPED_TRACE(response);
    calls.clear();
    added.clear();
    seen.clear();
    EXPECT_CALL(host,
                message(Matcher<const char*>(StrEq("The orientation dialog could not be shown."))));
    run({{MORVEX_CSYS_OK, {1, 2, 3}, kTilted}, {response, {}, {}}});
    EXPECT_EQ(added.size(), 1u) << "the instance placed before stays";
    EXPECT_EQ(calls.back(), "pick");
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

}  // namespace
}  // namespace morvex
