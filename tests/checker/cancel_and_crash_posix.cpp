// The program cancelled and crashed as a CI runner or a user does it: a
// SIGTERM or Ctrl-C mid-run, a kill -9 of the program or of one worker.
// Each run is held at a known point: the program's pause point for tests
// (MORVEX_CHECK_HOLD) stops the process about to check one file, which
// writes its process id to a note; the test then knows which process holds
// which file.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "checker_fixture.h"
#include "run_checker.h"

namespace morvex::checker::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Only a bound for a run that went wrong: every wait below ends as soon as
// what it waits for is seen.
constexpr auto kFailureBound = std::chrono::seconds(60);

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits, looking again and again, until the condition holds; false when the
// bound passed first.
template <typename Condition>
bool wait_until(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + kFailureBound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The processes whose parent is this one.
std::set<pid_t> children_of(pid_t parent) {
  std::set<pid_t> children;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(it->path() / "stat");
    const std::size_t after_name = stat.rfind(')');
    if (after_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(after_name + 2));
    char state = 0;
    pid_t ppid = 0;
    fields >> state >> ppid;
    if (ppid == parent) children.insert(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

// The files a process holds open, as the system names them.
std::vector<std::string> open_files_of(pid_t process) {
  std::vector<std::string> files;
  std::error_code error;
  const fs::path fds = fs::path("/proc") / std::to_string(process) / "fd";
  for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    const fs::path target = fs::read_symlink(it->path(), unreadable);
    if (!unreadable) files.push_back(target.string());
  }
  return files;
}

// Whether the process runs: it exists and has not ended (a process that
// ended stays a zombie until its parent, or whoever adopted it, waits for
// it).
bool is_running(pid_t process) {
  const std::string stat = read_file(fs::path("/proc") / std::to_string(process) / "stat");
  const std::size_t after_name = stat.rfind(')');
  return after_name != std::string::npos && after_name + 2 < stat.size() &&
         stat[after_name + 2] != 'Z' && stat[after_name + 2] != 'X';
}

// morvex-check run as its own process, with TMPDIR set, its output in
// files.
class CheckerProcess {
 public:
  // Held before it checks the file `held` (none when empty), telling its
  // process id in `note`.
  CheckerProcess(const std::vector<std::string>& arguments, const fs::path& tmpdir,
                 const fs::path& output, const std::string& held = {}, const fs::path& note = {})
      : out_(output / "out.txt"), err_(output / "err.txt") {
    std::vector<std::string> argv{MORVEX_CHECK_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string tmp = "TMPDIR=" + tmpdir.string();
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      std::vector<char*> args;
      for (std::string& argument : argv) args.push_back(argument.data());
      args.push_back(nullptr);
      setenv("TMPDIR", tmpdir.c_str(), 1);
      if (!held.empty()) {
        setenv("MORVEX_CHECK_HOLD", held.c_str(), 1);
        setenv("MORVEX_CHECK_HOLD_NOTE", note.c_str(), 1);
      }
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~CheckerProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  CheckerProcess(const CheckerProcess&) = delete;
  CheckerProcess& operator=(const CheckerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Its wait status.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  fs::path out_;
  fs::path err_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The process a run is held in, as its note tells it once it is there.
pid_t held_process(const fs::path& note) {
  pid_t held = -1;
  wait_until([&] {
    const std::string text = read_file(note);
    if (text.empty() || text.back() != '\n') return false;
    held = static_cast<pid_t>(std::stol(text));
    return true;
  });
  return held;
}

// Download files enough for two workers, with unique order codes.
struct ManyFiles {
  ManyFiles(const ScratchCatalogue& scratch, std::size_t count) {
    std::vector<std::string> lines = plain_download_lines();
    scratch.put("PIN.prt", kPinTemplate);
    for (std::size_t i = 0; i < count; ++i) {
      lines[6] = "EJP-" + std::to_string(i);
      char name[32];
      std::snprintf(name, sizeof name, "%03zu.dat", i);
      paths.push_back(scratch.put(name, joined(lines)).string());
    }
  }
  std::vector<std::string> paths;
};

// A fresh TMPDIR that the run is to leave as it found it.
fs::path fresh_tmpdir(const ScratchCatalogue& scratch) {
  const fs::path tmpdir = scratch.root() / "tmpdir";
  fs::create_directories(tmpdir);
  return tmpdir;
}

bool is_empty_folder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && fs::is_empty(folder, error);
}

// SIGTERM (a CI runner's cancel) or SIGINT (Ctrl-C) mid-run: the workers
// end, every scratch folder and file goes, and the program ends by the
// signal; its scratch files were made under TMPDIR, none in /tmp.
TEST(CancelAndCrash, ASignalMidRunLeavesTmpdirEmpty) {
  const struct {
    int signal;
    const char* jobs;
  } cases[] = {{SIGTERM, "2"}, {SIGINT, "2"}, {SIGTERM, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + ", --jobs " + c.jobs);
    ScratchCatalogue scratch;
    const ManyFiles files(scratch, 40);
    const fs::path tmpdir = fresh_tmpdir(scratch);
    std::vector<std::string> arguments{"--jobs", c.jobs, "--format", "json"};
    arguments.insert(arguments.end(), files.paths.begin(), files.paths.end());
    const fs::path note = scratch.root() / "held.txt";
    CheckerProcess checker(arguments, tmpdir, scratch.root(), files.paths[35], note);
    ASSERT_GT(held_process(note), 0) << "the run never reached the held file";
    std::set<pid_t> processes = children_of(checker.pid());
    processes.insert(checker.pid());
    for (const pid_t process : processes) {
      for (const std::string& file : open_files_of(process)) {
        if (file.find(" (deleted)") == std::string::npos) continue;
        EXPECT_EQ(file.rfind(tmpdir.string() + "/", 0), 0u)
            << "a scratch file outside TMPDIR: " << file;
      }
    }
    EXPECT_FALSE(is_empty_folder(tmpdir)) << "the run keeps its scratch folder in TMPDIR";
    kill(checker.pid(), c.signal);
    const int status = checker.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_TRUE(wait_until([&] {
      for (const pid_t worker : processes) {
        if (worker != checker.pid() && is_running(worker)) return false;
      }
      return true;
    })) << "a worker runs on";
    EXPECT_TRUE(is_empty_folder(tmpdir));
  }
}

// kill -9 of the program: nothing can clean up after it, but its workers
// end with it rather than check on.
TEST(CancelAndCrash, WorkersEndWhenTheProgramIsKilled) {
  ScratchCatalogue scratch;
  const ManyFiles files(scratch, 40);
  std::vector<std::string> arguments{"--jobs", "2", "--format", "json"};
  arguments.insert(arguments.end(), files.paths.begin(), files.paths.end());
  // Orphaned workers become this process's children, so that their end can
  // be waited for.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::set<pid_t> workers;
  {
    const fs::path note = scratch.root() / "held.txt";
    CheckerProcess checker(arguments, fresh_tmpdir(scratch), scratch.root(), files.paths[35], note);
    ASSERT_GT(held_process(note), 0);
    ASSERT_TRUE(wait_until([&] { return children_of(checker.pid()).size() == 2; }));
    workers = children_of(checker.pid());
    kill(checker.pid(), SIGKILL);
    checker.wait();
  }
  for (const pid_t worker : workers) {
    int status = 0;
    const bool ended = wait_until([&] { return waitpid(worker, &status, WNOHANG) == worker; });
    EXPECT_TRUE(ended) << "worker " << worker << " runs on";
    if (!ended) {
      kill(worker, SIGKILL);
      waitpid(worker, nullptr, 0);
    }
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// kill -9 of the worker checking one file: the files it held are named as
// not checked, every other file is reported as a run without the crash
// reports it, and the exit status is that of a check that failed.
TEST(CancelAndCrash, AKilledWorkersFilesAreNamedTheOthersReported) {
  ScratchCatalogue scratch;
  const std::size_t count = 100;
  const std::size_t held_at = 40;  // in the second chunk of 32
  const ManyFiles files(scratch, count);
  std::vector<std::string> arguments{"--jobs", "2", "--json", "--at", "2026-01-02 03:04:05"};
  arguments.insert(arguments.end(), files.paths.begin(), files.paths.end());
  const fs::path note = scratch.root() / "held.txt";
  CheckerProcess checker(arguments, fresh_tmpdir(scratch), scratch.root(), files.paths[held_at],
                         note);
  const pid_t holder = held_process(note);
  ASSERT_GT(holder, 0);
  ASSERT_NE(holder, checker.pid());
  kill(holder, SIGKILL);
  const int status = checker.wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kBadUsage);

  // The files of the held file's chunk from it on were the killed worker's.
  std::set<std::string> lost;
  for (std::size_t i = held_at; i < 64; ++i) lost.insert(files.paths[i]);
  std::vector<std::string> reference_arguments{"--jobs", "1", "--json", "--at",
                                               "2026-01-02 03:04:05"};
  for (const std::string& path : files.paths) {
    if (lost.count(path) == 0) reference_arguments.push_back(path);
  }
  const CheckerRun reference = run_program(reference_arguments);
  std::istringstream wanted(reference.out);
  std::istringstream got(checker.out());
  std::string wanted_line;
  std::string got_line;
  std::size_t reported = 0;
  while (std::getline(wanted, wanted_line) && std::getline(got, got_line)) {
    if (nlohmann::json::parse(wanted_line).contains("summary")) break;
    EXPECT_EQ(got_line, wanted_line);
    ++reported;
  }
  EXPECT_EQ(reported, count - lost.size());
  for (const std::string& path : files.paths) {
    if (lost.count(path) != 0) {
      EXPECT_THAT(checker.err(), HasSubstr(path + ": not checked: the worker checking it ended"));
    } else {
      EXPECT_THAT(checker.err(), Not(HasSubstr(path + ":")));
    }
  }
}

}  // namespace
}  // namespace morvex::checker::testing
