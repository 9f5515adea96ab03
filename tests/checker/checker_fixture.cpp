#include "checker_fixture.h"

#include <fstream>
#include <random>

namespace morvex::checker::testing {
namespace fs = std::filesystem;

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

ScratchCatalogue::ScratchCatalogue() {
  std::random_device random;
  root_ = fs::temp_directory_path() / ("morvex-check-" + std::to_string(random()));
  fs::create_directories(catalogue());
  fs::create_directories(work());
  put("PIN.prt", kPinTemplate);
}

ScratchCatalogue::~ScratchCatalogue() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

fs::path ScratchCatalogue::put(const std::string& name, const std::string& bytes) const {
  const fs::path path = catalogue() / fs::u8path(name);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace morvex::checker::testing
