/*
 * Prints a named line of figures and, where MORVEX_FIGURES_DIR is defined, replaces the file of
 * that name there with the line.
 */
#include "figures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace morvex::hardening {

void record_figures(const std::string& name, const std::string& line) {
  std::printf("%s: %s\n", name.c_str(), line.c_str());
#ifdef MORVEX_FIGURES_DIR
  std::error_code error;
  std::filesystem::create_directories(MORVEX_FIGURES_DIR, error);
  std::ofstream(std::filesystem::path(MORVEX_FIGURES_DIR) / (name + ".txt")) << line << "\n";
#endif
}

}  // namespace morvex::hardening
