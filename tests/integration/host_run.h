// Runs morvex-host with the plug-in in a scratch folder, the way a designer
// would from a terminal, and collects what it printed and journaled.
#ifndef MORVEX_TESTS_INTEGRATION_HOST_RUN_H
#define MORVEX_TESTS_INTEGRATION_HOST_RUN_H

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace morvex::integration {

struct HostRun {
  int exit_code = -1;
  std::string output;                   // stdout and stderr
  std::vector<nlohmann::json> journal;  // one object per host call

  int count(const std::string& call) const;
  // The calls' names, in order.
  std::vector<std::string> calls() const;
  bool printed(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// The shared scratch folder, where morvex-host runs.
class Scratch : public testing::ScratchFolder {
 public:
  Scratch() : ScratchFolder("morvex-it") {}

  nlohmann::json read_json(const std::string& relative) const;
  // The files directly in a folder, by name.
  std::vector<std::string> files_in(const std::string& relative) const;

  // Runs morvex-host in the scratch folder with the answers on stdin.
  HostRun run(const std::vector<std::string>& arguments, const std::string& answers) const;
  // The same with another build of the host program.
  HostRun run_host(const std::string& host_program, const std::vector<std::string>& arguments,
                   const std::string& answers) const;
};

// The Windows form of a native path, as the plug-in sees it.
std::string windows_path(const std::filesystem::path& native);

}  // namespace morvex::integration

#endif
