// The invariants checked after every run: what must hold for the designer's
// assembly, the files around it and the host, whatever failed on the way.
#ifndef MORVEX_TESTS_SWEEP_HARNESS_RUN_CHECKS_H
#define MORVEX_TESTS_SWEEP_HARNESS_RUN_CHECKS_H

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "file_identity.h"
#include "host_call_log.h"
#include "observed_platform.h"
#include "scenario.h"
#include "standin_control.h"

namespace morvex::hardening {

// A file or link as it stood: what it is (the entry itself, a link not
// followed) and what it holds (for a link, its target's text).
struct FileState {
  std::optional<FileIdentity> identity;
  std::size_t digest = 0;
  bool operator==(const FileState& other) const {
    return identity == other.identity && digest == other.digest;
  }
  bool operator!=(const FileState& other) const { return !(*this == other); }
};

// The state before the import.
struct Baseline {
  unsigned work_tag = 0;
  unsigned display_tag = 0;  // the work part's, or the assembly it lies in
  std::string work_file;     // native
  std::set<unsigned> loaded_tags;
  std::vector<standin::ComponentInfo> components;
  std::map<std::string, FileState> files;  // native path: the entry there
  // What the links among them point to, wherever that is: its native path
  // and state.
  std::map<std::string, FileState> link_targets;
  std::set<std::string> folders;
};

Baseline take_baseline(const std::filesystem::path& root);

// The native file a component of the work assembly names.
std::string component_file(const standin::ComponentInfo& component, const std::string& work_file);

struct CheckList {
  int count = 0;
  std::vector<std::string> broken;
  void expect(bool holds, const std::string& invariant, const std::string& detail);
};

CheckList check_after_run(const Scenario& scenario, const std::filesystem::path& root,
                          const Baseline& baseline, const HostCallLog& log,
                          const ObservedPlatform& platform);

}  // namespace morvex::hardening

#endif
