// Coordinate systems: mapping a point between the displayed part's and the
// work part's. The stand-in's WCS is the displayed part's absolute
// coordinate system; the designer never moves it here.
#include <algorithm>
#include <vector>

#include "host/nx_open.h"
#include "host_call.h"
#include "work_frame.h"

using namespace morvex::standin;

namespace {

// Both root systems count as one here, so mapping between them leaves the point as it is.
bool is_root(int csys) { return csys == UF_CSYS_ROOT_COORDS || csys == UF_CSYS_ROOT_WCS_COORDS; }

bool is_known(int csys) { return is_root(csys) || csys == UF_CSYS_WORK_COORDS; }

}  // namespace

extern "C" {

int UF_CSYS_map_point(int input_csys, double input_point[3], int output_csys,
                      double output_point[3]) {
  return run_call<int>("UF_CSYS_map_point", kNotInitialized, [&](HostCall& call) {
    call.arg("input_csys", input_csys);
    call.arg("output_csys", output_csys);
    if (input_point == nullptr || output_point == nullptr) return kBadArgument;
    // Copied before anything is written, so the input and output may be the same array.
    const Point point = {input_point[0], input_point[1], input_point[2]};
    call.arg("input_point", std::vector<double>(point.begin(), point.end()));
    if (call.injected()) return kInjectedFailure;
    // With other numbers ruled out here, "not root" below can only mean the work part's system.
    if (!is_known(input_csys) || !is_known(output_csys)) {
      call.error("a coordinate system other than 1, 2 or 3");
      return kBadArgument;
    }
    Session& session = call.session();
    if (session.display_part() == 0) {
      call.error("no displayed part");
      return kNoSuchObject;
    }
    // At most one of the two mappings runs. Root to work takes the first, work to root the second;
    // work to work and root to root take neither and hand the point back unchanged. An empty
    // result comes only from a mapping that found no frame, and output_point is then left
    // untouched.
    std::optional<Point> mapped = point;
    if (is_root(input_csys) && !is_root(output_csys)) mapped = root_to_work(session, point);
    if (!is_root(input_csys) && is_root(output_csys)) mapped = work_to_root(session, point);
    if (!mapped) {
      call.error("the work part's occurrence is no longer loaded");
      return kNoSuchObject;
    }
    std::copy(mapped->begin(), mapped->end(), output_point);
    call.out("output_point", std::vector<double>(mapped->begin(), mapped->end()));
    return 0;
  });
}

}  // extern "C"
