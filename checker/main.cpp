// morvex-check: tells a catalogue vendor what an import of each download
// file would do, with the import's own stages and no NX.
#include <cstdio>
#include <exception>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define morvex_isatty _isatty
#define morvex_fileno _fileno
#else
#include <sys/stat.h>
#include <unistd.h>
#define morvex_isatty isatty
#define morvex_fileno fileno
#endif

#include "run_checker.h"

namespace {

// Whether standard output and standard error are one terminal.
bool same_terminal() {
#ifdef _WIN32
  return true;  // both are the console when both are terminals
#else
  struct stat out {};
  struct stat err {};
  return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
         out.st_dev == err.st_dev && out.st_ino == err.st_ino;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  try {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // a download file's bytes as they are
#endif
    const bool out_is_terminal = morvex_isatty(morvex_fileno(stdout)) != 0;
    const bool err_is_terminal = morvex_isatty(morvex_fileno(stderr)) != 0;
    morvex::checker::Streams streams{std::cin, std::cout, std::cerr};
    streams.out_is_terminal = out_is_terminal;
    streams.err_is_terminal = err_is_terminal;
    streams.same_terminal = out_is_terminal && err_is_terminal && same_terminal();
    return morvex::checker::run_checker(argc, argv, streams);
  } catch (const std::exception& error) {
    std::cerr << "morvex-check: " << error.what() << "\n";
    return morvex::checker::kBadUsage;
  }
}
