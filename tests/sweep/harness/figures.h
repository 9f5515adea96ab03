// The figures a hardening test leaves for docs/reliability.md and
// scripts/test-fuzz.sh: one line per test in a file of the build folder.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_FIGURES_H
#define MORVEX_TESTS_SWEEP_HARNESS_FIGURES_H

#include <string>

namespace morvex::hardening {

// Prints the line and writes it to <build>/hardening/<name>.txt.
void record_figures(const std::string& name, const std::string& line);

}  // namespace morvex::hardening

#endif
