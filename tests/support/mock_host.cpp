#include "mock_host.h"

namespace morvex::testing {

// A clone that no test scripts runs its step and works, as every call that
// answers 0 does.
MockHost::MockHost() {
  ON_CALL(*this, clone).WillByDefault([](const CloneRequest&, CloneStep& step) {
    return step.before_directory();
  });
  // A mapping no test scripts keeps the point, as NullHost's does.
  ON_CALL(*this, map_point)
      .WillByDefault([this](int from, const double* point, int to, double* mapped) {
        return NullHost::map_point(from, point, to, mapped);
      });
}

MockHost::~MockHost() = default;

}  // namespace morvex::testing
