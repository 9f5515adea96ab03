#include "import_run.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "allocation_faults.h"
#include "common/text.h"
#include "entry/session_frame.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "host_call_logger.h"
#include "observed_platform.h"
#include "run_checks.h"
#include "scratch_folder.h"
#include "standin_control.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVEX_HARNESS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in an #if of its own, because a preprocessor without __has_feature could not parse the
// call even behind a defined() on the same line.
#define MORVEX_HARNESS_LEAK_CHECK 1
#endif
#endif
#ifdef MORVEX_HARNESS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace morvex::hardening {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stand-in set up as the scenario starts: its work part open, its point
// dialog answered from the script, the fault armed.
void set_up_host(const Scenario& scenario, const RunFaults& faults,
                 const testing::ScratchFolder& scratch) {
  // Shared, so the script outlives this function and copies of the callback draw from the same
  // queue.
  auto point_answers = std::make_shared<std::deque<std::string>>(scenario.point_answers.begin(),
                                                                 scenario.point_answers.end());
  standin::set_line_source([point_answers]() -> std::optional<std::string> {
    if (point_answers->empty()) return std::nullopt;
    std::string answer = point_answers->front();
    point_answers->pop_front();
    return answer;
  });
  HostCallLog& log = host_call_log();
  log.fault = faults.host;
  // open_warns_with_part gets no rule, because there the open must succeed and HostCallLogger then
  // replaces its answer. open_without_part does need one: the rule, such as UF_PART_open#2, keeps
  // the part closed, and the logger turns the failure into 0.
  if (faults.host.way == HostFault::Way::standin ||
      faults.host.way == HostFault::Way::open_without_part) {
    standin::add_fail_rule(faults.host.call + "#" + std::to_string(faults.host.occurrence));
  }
  if (!faults.writer.call.empty()) {
    log.second_writer.arm({faults.writer.call, faults.writer.occurrence,
                           scratch.path(faults.writer.path),
                           faults.writer.link ? testing::SecondWriter::Entry::link
                                              : testing::SecondWriter::Entry::file});
  }
  standin::set_free_disk_space(scenario.free_disk_space);
  log.watched_root = scratch.root().string();
  log.code_page = scenario.code_page;
  // Without an allocation chosen to fail, memory never runs out, so the flag alone means nothing.
  log.memory_stays_out = faults.memory_stays_out && faults.failing_allocation > 0;
}

// Lays out the scenario's files and links in the scratch folder.
void fill(const testing::ScratchFolder& scratch, const Scenario& scenario) {
  for (const ScratchFile& file : scenario.files) scratch.write(file.path, file.bytes);
  for (const ScratchLink& link : scenario.links) {
    const fs::path at = scratch.path(link.path);
    fs::create_directories(at.parent_path());
    // The target is stored as given and need not exist, so a scenario can lay out dangling links.
    fs::create_symlink(link.target, at);
  }
}

// Puts the scratch folder in the state the scenario starts from, once the
// work part is open.
void disturb_before_import(const Scenario& scenario, const testing::ScratchFolder& scratch) {
  for (const std::string& file : scenario.removed_once_open) fs::remove(scratch.path(file));
  const fs::path work_folder = scratch.path(scenario.work_part).parent_path();
  if (scenario.disturbance == Disturbance::work_folder_missing) fs::remove_all(work_folder);
  if (scenario.disturbance == Disturbance::work_folder_parent_missing) {
    // For a work part a/b/w.prt this removes a with everything in it, where work_folder_missing
    // removes only a/b.
    fs::remove_all(work_folder.parent_path());
  }
  if (scenario.disturbance == Disturbance::work_folder_read_only) {
    fs::permissions(work_folder, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  }
}

// The platform call that fails; the read in the middle of the download file
// is counted in bytes.
void fail_platform_call(const Scenario& scenario, const PlatformFault& fault,
                        ObservedPlatform& platform) {
  if (fault.call != "read") {
    platform.faults.fault = fault;
    return;
  }
  for (const ScratchFile& file : scenario.files) {
    if (file.path == scenario.download_file) {
      // With a download file of 1000 bytes the read fails after 500, so part of the content has
      // already been handed over.
      platform.read_fault.after = static_cast<long>(file.bytes.size() / 2);
    }
  }
  platform.read_fault.once = !fault.rest_of_run;
}

// What happens to the download file once the dialog has chosen it.
void disturb_download(const Scenario& scenario, const std::string& download,
                      ObservedPlatform& platform) {
  switch (scenario.disturbance) {
    case Disturbance::remove_after_dialog:
      // The path is captured by value, since the callback runs later, between the choice of the
      // file and its first use.
      platform.after_file_dialog = [download] { fs::remove(download); };
      break;
    case Disturbance::folder_after_dialog:
      platform.after_file_dialog = [download] {
        fs::remove(download);
        fs::create_directory(download);
      };
      break;
    case Disturbance::unreadable:
      // Without read permission; root reads it all the same, so for root
      // the platform refuses it as the file system would.
      platform.after_file_dialog = [download] {
        fs::permissions(download, fs::perms::none, fs::perm_options::replace);
      };
      platform.refuse_reading = geteuid() == 0;
      break;
    case Disturbance::failing_read:
      platform.read_fault.after = 16;
      break;
    // The work folder disturbances were already applied by disturb_before_import.
    default:
      break;
  }
}

void write_outcome(std::ostream& report, const testing::ScratchFolder& scratch,
                   const HostCallLog& log, const ObservedPlatform& platform) {
  for (const std::string& call : log.calls) write_field(report, "call", call);
  for (const std::string& call : platform.faults.calls) write_field(report, "file_call", call);
  for (const std::string& text : log.messages) write_field(report, "message", text);
  for (const std::u16string& text : platform.message_boxes) {
    write_field(report, "box", to_utf8(text));
  }
  for (const std::u16string& text : platform.opened_addresses) {
    write_field(report, "address", to_utf8(text));
  }
  for (const std::string& file : log.saved_files) {
    // Relative to the scratch folder, whose own path differs from run to run, so that reports of
    // different runs can be compared.
    write_field(report, "saved", fs::path(file).lexically_relative(scratch.root()).string());
  }
  if (!log.saved_files.empty()) {
    std::ifstream saved(log.saved_files.front());
    // With exceptions turned off, text that is not JSON gives a discarded value; it is no object,
    // so the report just gets no attributes.
    const nlohmann::json part = nlohmann::json::parse(saved, nullptr, false);
    if (part.is_object() && part.contains("attributes") && part["attributes"].is_array()) {
      for (const nlohmann::json& attribute : part["attributes"]) {
        if (attribute.value("type", "") != "text") continue;
        write_field(report, "attribute",
                    attribute.value("title", "") + "\t" + attribute.value("value", ""));
      }
    }
  }
  for (const std::string& file : log.template_files) {
    write_field(report, "template", fs::path(file).stem().string());
  }
  write_field(report, "prompts", std::to_string(platform.prompts_shown));
  write_field(report, "instances", std::to_string(log.instances_added));
}

// Runs the session as ufusr does, then checks.
void run_and_check(const Scenario& scenario, const RunFaults& faults,
                   const testing::ScratchFolder& scratch, std::FILE* transcript,
                   std::ostream& report) {
  set_up_host(scenario, faults, scratch);
  disturb_before_import(scenario, scratch);
  // Taken after the disturbances, so that the checks do not put them down to the import.
  const Baseline baseline = take_baseline(scratch.root());
  HostCallLog& log = host_call_log();
  // Must be set before the session starts, because HostCallLogger compares the tags of the calls
  // with it.
  log.work_tag = baseline.work_tag;

  const std::string download = scratch.path(scenario.download_file).string();
  // Several files are chosen on one line, separated by "|".
  std::string chosen = download;
  // Two files give a line such as /s/a.csv|/s/b.csv, which answers a single dialog.
  for (const std::string& more : scenario.more_download_files) {
    chosen += "|" + scratch.path(more).string();
  }
  // The order list's save dialog is answered with the list's path.
  std::deque<std::string> answers = {
      scenario.order_list_file ? scratch.path(*scenario.order_list_file).string() : chosen};
  // The answers are used in order, so the one for the file dialog has to stand ahead of the
  // prompts.
  answers.insert(answers.end(), scenario.prompt_answers.begin(), scenario.prompt_answers.end());
  ObservedPlatform platform(answers, transcript, scenario.code_page, scenario.now);
  disturb_download(scenario, download, platform);
  // Comes after disturb_download, so a read fault of this run replaces the byte count that a
  // failing_read scenario has set.
  fail_platform_call(scenario, faults.platform, platform);
  {
    // Every call shown to the harness's observer.
    const NxOpenCalls calls = linked_nx_open_calls();
    // Declared before the host, which holds a pointer to it, and so destroyed after it.
    HostCallLogger logger;
    const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform, &logger);
    Host& host = *host_owner;
    // Armed last and disarmed as soon as the session returns, so the setup and the checks are
    // neither counted nor made to fail. The count tells a caller which allocation numbers a
    // further run can reach.
    arm_allocation_faults(faults.failing_allocation, faults.memory_stays_out);
    run_session(host, platform, scenario.kind);
    write_field(report, "allocations", std::to_string(disarm_allocation_faults()));
  }
  // Reads 0 when the chosen call or allocation never came, for example the third save of a run
  // that saves twice.
  write_field(report, "fired",
              log.fault_fired || platform.faults.fired || allocation_fault_fired() ? "1" : "0");

  log.allocation_failed = allocation_fault_fired();
  CheckList checks = check_after_run(scenario, scratch.root(), baseline, log, platform);
#ifdef MORVEX_HARNESS_LEAK_CHECK
  // Asked for here because the child leaves through _exit, which skips the check at normal exit;
  // the recoverable form reports a leak and lets the run go on.
  checks.expect(__lsan_do_recoverable_leak_check() == 0, "no memory leaked",
                "LeakSanitizer found a leak (see the transcript)");
#endif
  write_field(report, "checks", std::to_string(checks.count));
  for (const std::string& broken : checks.broken) write_field(report, "broken", broken);
  write_outcome(report, scratch, log, platform);
}

// The child's whole life: set the host up, run, report, and leave without
// running anything of the parent's.
[[noreturn]] void run_child(const Scenario& scenario, const RunFaults& faults,
                            const testing::ScratchFolder& scratch, int report_fd) {
  std::FILE* transcript = std::freopen((scratch.root() / "transcript.txt").c_str(), "w", stdout);
  // Both streams now share one open file and its position, so neither overwrites the other's lines
  // in the transcript.
  dup2(fileno(stdout), STDERR_FILENO);
  setenv("MORVEX_NO_OPEN", "1", 1);
  setenv("MORVEX_CODEPAGE", std::to_string(scenario.code_page).c_str(), 1);

  standin::reset();
  reset_host_call_log();
  std::ostringstream report;
  const std::string work_part = scratch.path(scenario.work_part).string();
  const std::optional<std::string> opening =
      scenario.display_part ? standin::open_display_and_work_part(
                                  scratch.path(*scenario.display_part).string(), work_part)
                            : standin::open_work_part(work_part);
  // The optional holds an error text, so a value here means that the open failed. The child still
  // exits with 0, and the failure field carries the reason.
  if (const auto& error = opening) {
    write_field(report, "failure", "cannot open the work part: " + *error);
  } else {
    run_and_check(scenario, faults, scratch, transcript, report);
  }
  // _exit does not flush stdio, so without this the end of the transcript would be lost.
  std::fflush(stdout);
  const std::string text = report.str();
  std::size_t written = 0;
  // A pipe may take fewer bytes than offered, so the loop goes on from where the last write ended.
  while (written < text.size()) {
    const ssize_t n = write(report_fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(report_fd);
  _exit(0);
}

// One run under way: its folder, its child and the pipe its report comes
// through. A run that could not start carries its failure in report.
struct StartedRun {
  // Owned by the parent: the child's _exit runs no destructors, so the folder stays until
  // finish_run has read the transcript.
  std::unique_ptr<testing::ScratchFolder> scratch;
  pid_t child = -1;
  int report_fd = -1;
  RunReport report;
};

StartedRun start_run(const Scenario& scenario, const RunFaults& faults) {
  StartedRun run;
  run.scratch = std::make_unique<testing::ScratchFolder>("morvex-hardening");
  fill(*run.scratch, scenario);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    run.report.failure = "no pipe";
    return run;
  }
  // Output still buffered at the fork would exist in both processes and could be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    run.report.failure = "cannot fork";
    return run;
  }
  if (child == 0) {
    close(pipe_fds[0]);
    run_child(scenario, faults, *run.scratch, pipe_fds[1]);
  }
  // While the parent held this end, its read would never see the end of the report. It is closed
  // before the next run is forked, so no later child inherits it either.
  close(pipe_fds[1]);
  run.child = child;
  run.report_fd = pipe_fds[0];
  return run;
}

RunReport finish_run(StartedRun& run) {
  // A run that never started has no child to wait for and no pipe to read.
  if (run.child < 0) return std::move(run.report);
  RunReport& report = run.report;
  std::string text;
  char buffer[4096];
  // Read before the wait: a child whose report is larger than the pipe holds would block in write
  // while the parent waited for it to exit.
  for (;;) {
    const ssize_t n = read(run.report_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(run.report_fd);
  int status = 0;
  waitpid(run.child, &status, 0);
  read_fields(text, report);
  report.transcript = read_file(run.scratch->root() / "transcript.txt");
  if (WIFSIGNALED(status)) {
    // Replaces any failure the child reported itself. An exception that nothing catches ends in
    // std::terminate, which by default aborts, hence the hint for SIGABRT.
    report.failure = "the import died of signal " + std::to_string(WTERMSIG(status)) +
                     (WTERMSIG(status) == SIGABRT ? " (an exception reached the host?)" : "");
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A failure the child sent, such as a work part that would not open, is kept, though it too
    // comes with no checks.
    report.failure = "the import exited with " + std::to_string(WEXITSTATUS(status));
  } else if (report.checks == 0 && report.failure.empty()) {
    report.failure = "the run reported nothing";
  }
  run.scratch.reset();
  return std::move(report);
}

}  // namespace

// Gives, for example, "another writer's file out/a.prt made before UF_PART_save#1".
std::string WriterEntry::describe() const {
  return std::string(link ? "another writer's link " : "another writer's file ") + path +
         " made before " + call + "#" + std::to_string(occurrence);
}

RunReport run_import(const Scenario& scenario, const RunFaults& faults) {
  StartedRun run = start_run(scenario, faults);
  return finish_run(run);
}

int runs_at_once() {
  if (const char* setting = std::getenv("MORVEX_SWEEP_JOBS")) {
    // Text that is no number reads as 0 and so gives 1, as do 0 and negative settings.
    const int jobs = std::atoi(setting);
    return jobs < 1 ? 1 : jobs;
  }
  cpu_set_t cpus;
  // Counts the processors this process may run on, which can be fewer than the machine has.
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const int count = CPU_COUNT(&cpus);
  return count < 1 ? 1 : count;
}

std::vector<RunReport> run_imports(const Scenario& scenario, const std::vector<RunFaults>& runs) {
  std::vector<RunReport> reports;
  reports.reserve(runs.size());
  const std::size_t at_once = static_cast<std::size_t>(runs_at_once());
  std::deque<StartedRun> under_way;
  std::size_t next = 0;
  while (reports.size() < runs.size()) {
    while (next < runs.size() && under_way.size() < at_once) {
      under_way.push_back(start_run(scenario, runs[next++]));
    }
    // Waits for the oldest run even if a later one is done, so reports[i] belongs to runs[i]. With
    // five runs and two at once, runs 0 and 1 start, and run 2 starts once run 0 is finished. The
    // queue is never empty here, as runs_at_once gives at least 1.
    reports.push_back(finish_run(under_way.front()));
    under_way.pop_front();
  }
  return reports;
}

}  // namespace morvex::hardening
