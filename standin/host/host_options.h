// The command line of morvex-host.
#ifndef MORVEX_STANDIN_HOST_HOST_OPTIONS_H
#define MORVEX_STANDIN_HOST_HOST_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

namespace morvex::standin {

struct HostOptions {
  std::optional<std::string> work_part;
  int runs = 1;
  std::optional<std::string> journal;
  std::vector<std::string> fail_rules;
  std::string parameter;
  std::optional<std::string> plugin;
  bool save_work = false;
  bool help = false;
};

// Answers the options, or an error text in `error`.
std::optional<HostOptions> parse_host_options(int argc, char** argv, std::string& error);

extern const char kHostUsage[];

}  // namespace morvex::standin

#endif
