// morvex-check: tells a catalogue vendor what an import of each download
// file would do, with the import's own stages and no NX.
#include <cstdio>
#include <exception>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define morvex_isatty _isatty
#define morvex_fileno _fileno
#else
#include <unistd.h>
#define morvex_isatty isatty
#define morvex_fileno fileno
#endif

#include "run_checker.h"

int main(int argc, char** argv) {
  try {
    const bool err_is_terminal = morvex_isatty(morvex_fileno(stderr)) != 0;
    return morvex::checker::run_checker(argc, argv, std::cout, std::cerr, err_is_terminal);
  } catch (const std::exception& error) {
    std::cerr << "morvex-check: " << error.what() << "\n";
    return morvex::checker::kBadUsage;
  }
}
