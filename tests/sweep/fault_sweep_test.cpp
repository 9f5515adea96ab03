// The fault-injection sweep. Each scenario's full import is run once to
// record every host call and platform file call it makes; then once more
// for each of those calls failing in each way it can (a file call once, and
// for the rest of the run), and once for each of Morvex's allocations with
// memory running out. After every run the invariants of run_checks must
// hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "figures.h"
#include "import_run.h"
#include "scenario.h"

namespace morvex::hardening {
namespace {

// Keeps the totals and reports the first few broken runs in full.
class Tally {
 public:
  void add(const std::string& what, const RunReport& report) {
    ++runs_;
    if (report.fault_fired) ++faults_;
    checks_ += report.checks;
    checks_passed_ += report.checks - static_cast<int>(report.broken.size());
    if (!report.clean()) {
      ++broken_runs_;
      if (broken_runs_ <= 5) {
        ADD_FAILURE() << what << "\n" << report.describe();
      } else {
        ADD_FAILURE() << what << ": "
                      << (report.failure.empty() ? report.broken.front() : report.failure);
      }
    }
  }
  int runs() const { return runs_; }
  std::string line() const {
    return std::to_string(runs_) + " runs, " + std::to_string(faults_) + " faults injected, " +
           std::to_string(checks_passed_) + " of " + std::to_string(checks_) + " checks passed, " +
           std::to_string(broken_runs_) + " runs broken";
  }

 private:
  int runs_ = 0;
  int faults_ = 0;
  int checks_ = 0;
  int checks_passed_ = 0;
  int broken_runs_ = 0;
};

// Calls that have no way to fail: the host always releases memory.
bool can_fail(const std::string& call) {
  return call != "UF_free" && call != "UF_free_string_array";
}

std::vector<HostFault> faults_of(const std::vector<std::string>& calls) {
  std::vector<HostFault> faults;
  std::map<std::string, int> seen;
  for (const std::string& call : calls) {
    const int occurrence = ++seen[call];
    if (!can_fail(call)) continue;
    faults.push_back({HostFault::Way::standin, call, occurrence});
    if (call == "UF_PART_open") {
      faults.push_back({HostFault::Way::open_without_part, call, occurrence});
      faults.push_back({HostFault::Way::open_warns_with_part, call, occurrence});
    }
  }
  return faults;
}

// Each file call once, and from it on for the rest of the run; the read in
// the middle of the download file the same two ways.
std::vector<PlatformFault> platform_faults_of(const std::vector<std::string>& calls) {
  std::map<std::string, int> total;
  for (const std::string& call : calls) ++total[call];
  std::vector<PlatformFault> faults;
  std::map<std::string, int> seen;
  for (const std::string& call : calls) {
    const int occurrence = ++seen[call];
    faults.push_back({call, occurrence, false});
    if (occurrence < total[call]) faults.push_back({call, occurrence, true});
  }
  if (total.count("open_for_reading")) {
    faults.push_back({"read", 0, false});
    faults.push_back({"read", 0, true});
  }
  return faults;
}

// A sweep samples its points where its variable says N: every N-th point
// only (default: every one), for quick runs by hand and for the sanitized
// build's test preset, whose imports run several times slower; the ci build
// sweeps every point. MORVEX_SWEEP_HOST_CALL_STRIDE, _WRITER_STRIDE and
// _MEMORY_STRIDE sample the host-call, other-writer and memory sweeps.
long stride(const char* variable) {
  const char* setting = std::getenv(variable);
  const long every = setting == nullptr ? 1 : std::atol(setting);
  return every < 1 ? 1 : every;
}

// Whether point `index` of a sampled sweep runs: every stride-th, starting
// at `offset`, so that scenarios (or a call's entries) that start at another
// offset try the points the others leave out.
bool sampled(std::size_t index, std::size_t offset, long every) {
  return (index + offset) % static_cast<std::size_t>(every) == 0;
}

RunReport clean_run(const Scenario& scenario) {
  const RunReport report = run_import(scenario, RunFaults{});
  EXPECT_TRUE(report.clean()) << scenario.name << "\n" << report.describe();
  return report;
}

TEST(FaultSweep, TheScenariosImportAsADesignerExpects) {
  const std::vector<Scenario> scenarios = sweep_scenarios();
  const RunReport pin = clean_run(scenarios[0]);
  EXPECT_EQ(pin.prompts, 1);
  EXPECT_EQ(pin.saved_files.size(), 1u);
  EXPECT_EQ(pin.instances_added, 2);

  const RunReport set = clean_run(scenarios[1]);
  EXPECT_EQ(set.saved_files.size(), 1u);
  EXPECT_EQ(set.instances_added, 1);
  EXPECT_EQ(set.messages, std::vector<std::string>{"Wrong Paramaters!"});

  const RunReport update = clean_run(scenarios[2]);
  EXPECT_TRUE(update.saved_files.empty());
  EXPECT_TRUE(update.opened_addresses.empty());
  EXPECT_EQ(update.messages.size(), 1u);

  // The first name was taken; the others make their part under it.
  const std::string stamp = stamp_of(scenarios[0].now);
  EXPECT_EQ(pin.saved_files, std::vector<std::string>{"mould/Zu_EJP-6-150_" + stamp + "_2.prt"});
  // What each of the others makes: the part under its first name, under
  // the next one when a link stands there, or nothing at all when the
  // copy's name is taken or the template names no file.
  const std::string first = "mould/Zu_EJP-6-150_" + stamp + ".prt";
  const std::string second = "mould/Zu_EJP-6-150_" + stamp + "_2.prt";
  const std::map<std::string, std::vector<std::string>> expected = {
      {"the template's copy named like the new part", {first}},
      {"the copy and the new part one file under two names", {second}},
      {"the work part's folder gone, to be made again", {first}},
      {"a designer's part under the copy's name", {}},
      {"a live link under the copy's name", {}},
      {"a dangling link under the copy's name", {}},
      {"a live link under the new part's name", {second}},
      {"a dangling link under the new part's name", {second}},
      {"an assembly template with a component named like the new part", {}},
      {"the template name \"\"", {}},
      {"the template name \"pins\\\"", {}},
      // Names are found as Windows finds them: one name, whatever its case.
      {"a designer's part whose name differs from the copy's in case", {}},
      {"a template named like the new part but for case", {"mould/zu_x_" + stamp + ".prt"}},
  };
  // The item already in the assembly: Yes places more of that part, No
  // makes a new one, Cancel nothing; none of them says a word.
  const std::map<std::string, std::pair<std::vector<std::string>, int>> again = {
      {"the item already in the assembly, answered yes", {{}, 2}},
      {"the item already in the assembly, answered no", {{first}, 2}},
      {"the item already in the assembly, answered cancel", {{}, 0}},
      // Nothing to place more of: a new part, without the question.
      {"the item in the assembly, its file removed since it was loaded", {{first}, 2}},
  };
  for (std::size_t i = 3; i < scenarios.size(); ++i) {
    if (const auto answered = again.find(scenarios[i].name); answered != again.end()) {
      const RunReport made = clean_run(scenarios[i]);
      EXPECT_EQ(made.saved_files, answered->second.first) << scenarios[i].name;
      EXPECT_EQ(made.instances_added, answered->second.second) << scenarios[i].name;
      EXPECT_TRUE(made.messages.empty()) << scenarios[i].name;
      continue;
    }
    if (scenarios[i].kind != ImportKind::single) continue;  // the buttons' own test
    const auto outcome = expected.find(scenarios[i].name);
    ASSERT_NE(outcome, expected.end()) << scenarios[i].name;
    const RunReport made = clean_run(scenarios[i]);
    EXPECT_EQ(made.saved_files, outcome->second) << scenarios[i].name;
    EXPECT_EQ(made.instances_added, outcome->second.empty() ? 0 : 1) << scenarios[i].name;
    if (outcome->second.empty()) {
      EXPECT_EQ(made.messages.size(), 1u) << scenarios[i].name;
    }
  }
}

TEST(FaultSweep, TheNewButtonsScenariosImportAsADesignerExpects) {
  const std::string stamp = stamp_of(sweep_scenarios()[0].now);
  for (const Scenario& scenario : sweep_scenarios()) {
    if (scenario.kind == ImportKind::oriented) {
      const RunReport oriented = clean_run(scenario);
      EXPECT_EQ(oriented.saved_files,
                std::vector<std::string>{"mould/Zu_EJP-6-150_" + stamp + ".prt"});
      EXPECT_EQ(oriented.instances_added, 2);
      EXPECT_TRUE(oriented.messages.empty());
    } else if (scenario.kind == ImportKind::several) {
      // The first and the third file; the update was chosen for the second.
      const RunReport several = clean_run(scenario);
      EXPECT_EQ(several.saved_files,
                (std::vector<std::string>{"mould/Zu_EJP-6-150_" + stamp + ".prt",
                                          "mould/Zu_EJP-4-100_" + stamp + ".prt"}));
      EXPECT_EQ(several.instances_added, 2);
      EXPECT_EQ(several.prompts, 1);
      EXPECT_EQ(several.opened_addresses,
                std::vector<std::string>{"https://vendor.example/morvex"});
      EXPECT_EQ(several.messages,
                std::vector<std::string>{"Morvex imported 2 of 3 download files."});
    } else if (scenario.kind == ImportKind::order_list) {
      // Two pins in each of the two plates, and one in the mould itself.
      const RunReport order_list = clean_run(scenario);
      ASSERT_EQ(order_list.messages.size(), 1u);
      EXPECT_EQ(order_list.messages.front().rfind(
                    "Morvex wrote the order list of 1 order code and 5 parts to ", 0),
                0u)
          << order_list.messages.front();
      EXPECT_TRUE(order_list.saved_files.empty());
      EXPECT_EQ(order_list.instances_added, 0);
    } else if (scenario.kind == ImportKind::replace && !scenario.display_part) {
      // Three instances taken out and the new part added in their places.
      const std::string made = "Zu_EJP-8-200_" + stamp + ".prt";
      const RunReport replaced = clean_run(scenario);
      EXPECT_EQ(replaced.saved_files, std::vector<std::string>{"mould/" + made});
      EXPECT_EQ(replaced.instances_added, 3);
      EXPECT_EQ(replaced.messages, std::vector<std::string>{"Morvex replaced 3 instances of "
                                                            "Zu_EJP-6-150_0101000000.prt with " +
                                                            made + "."});
    } else if (scenario.kind == ImportKind::replace) {
      // The part already in the mould, asked about: none made.
      const RunReport replaced = clean_run(scenario);
      EXPECT_TRUE(replaced.saved_files.empty());
      EXPECT_EQ(replaced.instances_added, 2);
      EXPECT_EQ(replaced.messages, std::vector<std::string>{"Morvex replaced 2 instances of "
                                                            "Zu_EJP-6-150_0101000000.prt with "
                                                            "Zu_EJP-8-200_0101000000.prt."});
    }
  }
}

TEST(FaultSweep, EveryHostCallFailingInEveryWay) {
  Tally tally;
  const long every = stride("MORVEX_SWEEP_HOST_CALL_STRIDE");
  const std::vector<Scenario> scenarios = sweep_scenarios();
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const Scenario& scenario = scenarios[s];
    const RunReport recorded = clean_run(scenario);
    tally.add(scenario.name + ", no fault", recorded);
    const std::vector<HostFault> all = faults_of(recorded.calls);
    std::vector<HostFault> faults;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (sampled(i, s, every)) faults.push_back(all[i]);
    }
    std::vector<RunFaults> runs(faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) runs[i].host = faults[i];
    const std::vector<RunReport> reports = run_imports(scenario, runs);
    for (std::size_t i = 0; i < faults.size(); ++i) {
      tally.add(scenario.name + ", " + faults[i].describe(), reports[i]);
    }
  }
  record_figures("sweep-host-calls", tally.line());
}

TEST(FaultSweep, EveryFileCallFailingOnceAndForTheRestOfTheRun) {
  Tally tally;
  for (const Scenario& scenario : sweep_scenarios()) {
    const RunReport recorded = clean_run(scenario);
    const std::vector<PlatformFault> faults = platform_faults_of(recorded.file_calls);
    std::vector<RunFaults> runs(faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) runs[i].platform = faults[i];
    const std::vector<RunReport> reports = run_imports(scenario, runs);
    for (std::size_t i = 0; i < faults.size(); ++i) {
      tally.add(scenario.name + ", " + faults[i].describe(), reports[i]);
    }
  }
  record_figures("sweep-file-calls", tally.line());
}

// What another writer makes beside the import, with the names the import's
// recorded run used: under the copy's name, under a sibling's name with the
// clone's suffix (a colleague's import in the same second), under the new
// part's name; as a file and as a link.
std::vector<WriterEntry> writer_entries(const Scenario& scenario, const RunReport& recorded) {
  const std::string stamp = stamp_of(scenario.now);
  const std::string folder = std::filesystem::path(scenario.work_part).parent_path().string();
  std::vector<WriterEntry> entries;
  for (const bool link : {false, true}) {
    for (const std::string& base : recorded.templates) {
      entries.push_back({"", 1, folder + "/" + base + "_" + stamp + ".prt", link});
    }
    for (const std::string& saved : recorded.saved_files) entries.push_back({"", 1, saved, link});
  }
  entries.push_back({"", 1, folder + "/BOLT_" + stamp + ".prt", false});
  return entries;
}

// Colleagues and sync tools write into the work folder while the import
// runs: at every host call of the recorded run, each entry of
// writer_entries appears right before the call reaches the host, and the
// import must leave it as it was made. One moment stays open: the host's
// save writes the new part's file by itself, so an entry made under that
// name inside UF_PART_save, after the import's last look, is not seen.
TEST(FaultSweep, AnotherWriterInTheFolderBeforeEveryHostCall) {
  Tally tally;
  const long every = stride("MORVEX_SWEEP_WRITER_STRIDE");
  for (const Scenario& scenario : sweep_scenarios()) {
    if (scenario.kind != ImportKind::single) continue;
    const RunReport recorded = clean_run(scenario);
    if (recorded.templates.empty()) continue;
    const std::vector<WriterEntry> entries = writer_entries(scenario, recorded);
    std::map<std::string, int> seen;
    std::vector<RunFaults> runs;
    for (std::size_t c = 0; c < recorded.calls.size(); ++c) {
      const std::string& call = recorded.calls[c];
      const int occurrence = ++seen[call];
      for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!sampled(e, c, every)) continue;
        WriterEntry entry = entries[e];
        const bool new_part = std::find(recorded.saved_files.begin(), recorded.saved_files.end(),
                                        entry.path) != recorded.saved_files.end();
        if (new_part && call == "UF_PART_save") continue;  // the moment left open
        entry.call = call;
        entry.occurrence = occurrence;
        runs.emplace_back().writer = entry;
      }
    }
    const std::vector<RunReport> reports = run_imports(scenario, runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      tally.add(scenario.name + ", " + runs[i].writer.describe(), reports[i]);
    }
  }
  record_figures("sweep-other-writer", tally.line());
}

TEST(FaultSweep, MemoryRunningOutAtEveryAllocation) {
  Tally tally;
  long allocations_total = 0;
  const long every = stride("MORVEX_SWEEP_MEMORY_STRIDE");
  const std::vector<Scenario> scenarios = sweep_scenarios();
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const Scenario& scenario = scenarios[s];
    const RunReport recorded = clean_run(scenario);
    ASSERT_GT(recorded.allocations, 0) << scenario.name;
    allocations_total += recorded.allocations;
    std::vector<RunFaults> runs;
    for (long k = 1; k <= recorded.allocations; ++k) {
      if (!sampled(static_cast<std::size_t>(k - 1), s, every)) continue;
      RunFaults once;
      once.failing_allocation = k;
      runs.push_back(once);
    }
    // Memory that, once out, stays out: from eight points spread over the import.
    for (long k = 1; k <= recorded.allocations; k += 1 + recorded.allocations / 8) {
      RunFaults stays;
      stays.failing_allocation = k;
      stays.memory_stays_out = true;
      runs.push_back(stays);
    }
    const std::vector<RunReport> reports = run_imports(scenario, runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::string k = std::to_string(runs[i].failing_allocation);
      tally.add(scenario.name + (runs[i].memory_stays_out ? ", allocations from " + k + " on fail"
                                                          : ", allocation " + k + " fails"),
                reports[i]);
    }
  }
  record_figures("sweep-memory", tally.line() + " (" + std::to_string(allocations_total) +
                                     " allocations in the full imports)");
}

}  // namespace
}  // namespace morvex::hardening
