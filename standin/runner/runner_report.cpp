#include "runner_report.h"

#include <array>
#include <cstdio>

#include "common/terminal_text.h"
#include "standin_control.h"

namespace morvex::standin {

void print_runner_report(const std::optional<UndoResult>& undone) {
  std::printf("== morvex-host report\n");
  // Two levels of optional: an empty outer one means no undo was asked for and prints nothing, an
  // empty mark inside it means the undo found nothing to go back to.
  if (undone) {
    if (undone->mark) {
      std::printf("undone to the mark \"%s\"\n", escape_control_characters(*undone->mark).c_str());
    } else {
      std::printf("nothing undone: no visible undo mark\n");
    }
  }
  const std::vector<LoadedPart> parts = loaded_parts();
  std::printf("loaded parts: %zu\n", parts.size());
  for (const LoadedPart& part : parts) {
    // The displayed part is named where it is not the work part.
    std::printf("  %s%s%s\n", escape_control_characters(part.name).c_str(),
                part.is_work_part ? "  (work part)" : "",
                part.is_display_part && !part.is_work_part ? "  (displayed part)" : "");
  }
  const std::vector<ComponentInfo> components = work_part_components();
  std::printf("work part components: %zu\n", components.size());
  // The axes are shown where they are not the absolute ones.
  constexpr std::array<double, 9> kAbsolute = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (const ComponentInfo& component : components) {
    std::printf("  %s  %s  at %g %g %g", escape_control_characters(component.instance_name).c_str(),
                escape_control_characters(component.part).c_str(), component.origin[0],
                component.origin[1], component.origin[2]);
    const std::array<double, 9>& axes = component.orientation;
    // Compared exactly, without a tolerance. Axes that are off by a rounding error are therefore
    // shown, even where %g rounds them to 1 0 0.
    if (axes != kAbsolute) {
      std::printf(", X axis %g %g %g, Y axis %g %g %g", axes[0], axes[1], axes[2], axes[3], axes[4],
                  axes[5]);
    }
    std::printf("\n");
  }
  const SessionCounts sessions = session_counts();
  std::printf("sessions opened %d, closed %d\n", sessions.opened, sessions.closed);
  const AllocationCounts memory = allocation_counts();
  std::printf("host allocations not freed: %d\n", memory.unfreed);
  // One count above zero is enough to print the line, which then gives the four together.
  if (memory.double_frees + memory.unknown_frees + memory.wrong_kind_frees +
          memory.count_mismatches >
      0) {
    std::printf(
        "host memory misuse: %d double frees, %d unknown pointers, %d of the wrong kind, %d "
        "wrong counts\n",
        memory.double_frees, memory.unknown_frees, memory.wrong_kind_frees,
        memory.count_mismatches);
  }
  // Output to a file or pipe is buffered, so it is pushed out here before anything else happens in
  // the process.
  std::fflush(stdout);
}

}  // namespace morvex::standin
