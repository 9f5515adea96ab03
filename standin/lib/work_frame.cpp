#include "work_frame.h"

#include <vector>

namespace morvex::standin {
namespace {

// The components of the work occurrence, the displayed part's first;
// nothing when one of them is gone.
std::optional<std::vector<const Component*>> occurrence_components(Session& session) {
  std::vector<const Component*> components;
  for (const Tag tag : session.work_occurrence()) {
    const Component* component = session.find_component(tag).second;
    if (component == nullptr) return std::nullopt;
    components.push_back(component);
  }
  return components;
}

// From the component's part into its parent: origin + x X + y Y + z Z.
Point into_parent(const Component& component, const Point& point) {
  const std::array<double, 9>& axes = component.orientation;
  Point moved{};
  for (int row = 0; row < 3; ++row) {
    moved[row] = component.origin[row] + point[0] * axes[row] + point[1] * axes[3 + row] +
                 point[2] * axes[6 + row];
  }
  return moved;
}

// From the parent into the component's part: the offset from the origin
// along each of its axes, which are unit vectors at right angles.
Point out_of_parent(const Component& component, const Point& point) {
  const std::array<double, 9>& axes = component.orientation;
  const Point offset = {point[0] - component.origin[0], point[1] - component.origin[1],
                        point[2] - component.origin[2]};
  Point moved{};
  for (int axis = 0; axis < 3; ++axis) {
    moved[axis] = offset[0] * axes[axis * 3] + offset[1] * axes[axis * 3 + 1] +
                  offset[2] * axes[axis * 3 + 2];
  }
  return moved;
}

}  // namespace

std::optional<Point> work_to_root(Session& session, const Point& point) {
  const auto components = occurrence_components(session);
  if (!components) return std::nullopt;
  Point mapped = point;
  for (auto component = components->rbegin(); component != components->rend(); ++component) {
    mapped = into_parent(**component, mapped);
  }
  return mapped;
}

std::optional<Point> root_to_work(Session& session, const Point& point) {
  const auto components = occurrence_components(session);
  if (!components) return std::nullopt;
  Point mapped = point;
  for (const Component* component : *components) mapped = out_of_parent(*component, mapped);
  return mapped;
}

}  // namespace morvex::standin
