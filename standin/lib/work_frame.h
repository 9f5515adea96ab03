// Points between the displayed part's absolute coordinates and the work
// part's, through the components that lead from the one down to the other:
// each component's origin and axes give its part's coordinates in its
// parent's.
#ifndef MORVEX_STANDIN_WORK_FRAME_H
#define MORVEX_STANDIN_WORK_FRAME_H

#include <array>
#include <optional>

#include "session.h"

namespace morvex::standin {

using Point = std::array<double, 3>;

// A point of the work part in the displayed part's coordinates; nothing
// when a component on the way is no longer loaded.
std::optional<Point> work_to_root(Session& session, const Point& point);
// A point of the displayed part in the work part's coordinates; nothing as
// above.
std::optional<Point> root_to_work(Session& session, const Point& point);

}  // namespace morvex::standin

#endif
