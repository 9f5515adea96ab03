// A scratch catalogue for the checker's tests: a template part, download
// files built from a plain one line by line, and a work folder.
#ifndef MORVEX_TESTS_CHECKER_CHECKER_FIXTURE_H
#define MORVEX_TESTS_CHECKER_CHECKER_FIXTURE_H

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace morvex::checker::testing {

// The lines of a download file that imports: line 1 is "Version_Start",
// 6 the type code, 7 the order code, 8 the template name, 9 and 10 the
// expressions, 13 to 19 the tail fields (15 the photo), 20 the end marker.
std::vector<std::string> plain_download_lines();

// The lines joined, each followed by a line feed.
std::string joined(const std::vector<std::string>& lines);

// PIN.prt: D, L and ddo.
extern const char kPinTemplate[];

// The shared scratch folder with a catalogue folder (holding PIN.prt) and a
// work folder.
class ScratchCatalogue : public morvex::testing::ScratchFolder {
 public:
  ScratchCatalogue();

  std::filesystem::path catalogue() const { return root() / "catalogue"; }
  std::filesystem::path work() const { return root() / "work"; }
  // Writes a file below the catalogue folder.
  std::filesystem::path put(const std::string& name, const std::string& bytes) const;
};

struct CheckerRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The program run with these arguments (the program's name is added);
// input is its standard input. same_terminal: standard output is the
// terminal standard error is, and both are written to err.
CheckerRun run_program(std::vector<std::string> arguments, bool err_is_terminal = false,
                       const std::string& input = "", bool same_terminal = false);

}  // namespace morvex::checker::testing

#endif
