/*
 * Builds input files for the checker's tests and runs the checker inside the test process. A test
 * takes the plain lines, changes some, joins them and puts them into a scratch catalogue;
 * run_program then calls run_checker on string streams and hands back the status and both texts.
 */
#include "checker_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "run_checker.h"

namespace morvex::checker::testing {
namespace fs = std::filesystem;

// The values differ from the D=6 and L=150 of the plain download file, so a test can tell a value
// sent by the file from one the part kept.
const char kPinTemplate[] = R"({"expressions": [
  {"name": "D", "formula": "4"}, {"name": "L", "formula": "100"},
  {"name": "ddo", "formula": "1"}]})";

std::vector<std::string> plain_download_lines() {
  return {"Version_Start",
          "2.00.0000",
          "https://vendor.example/update",
          "Version_End",
          "QuorinVozi_Start",
          "EJP",
          "EJP-6",
          "PIN",
          "D=6",
          "L=150",
          "0",
          "0",
          "1",
          "EJP",
          "https://vendor.example/p.png",
          "Pin",
          "Vozi",
          "1.2210",
          "3 days",
          "QuorinVozi_End"};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

ScratchCatalogue::ScratchCatalogue() : ScratchFolder("morvex-check") {
  fs::create_directories(catalogue());
  fs::create_directories(work());
  put("PIN.prt", kPinTemplate);
}

fs::path ScratchCatalogue::put(const std::string& name, const std::string& bytes) const {
  return write(fs::path("catalogue") / fs::u8path(name), bytes);
}

CheckerRun run_program(std::vector<std::string> arguments, bool err_is_terminal,
                       const std::string& input, bool same_terminal) {
  // Has to come before the pointers are taken: argv points into these strings, and inserting later
  // would move them.
  arguments.insert(arguments.begin(), "morvex-check");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  // With same_terminal both references name the err stream, so the two outputs mix in the order
  // written and result.out stays empty.
  Streams streams{in, same_terminal ? err : out, err};
  streams.err_is_terminal = err_is_terminal;
  streams.out_is_terminal = same_terminal;
  streams.same_terminal = same_terminal;
  CheckerRun result;
  result.status = run_checker(static_cast<int>(argv.size()), argv.data(), streams);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace morvex::checker::testing
