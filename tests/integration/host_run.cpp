/*
 * Runs the host program through the shell in the scratch folder and gathers the results in a
 * HostRun. The answers go in through answers.txt, the printed text comes back through output.txt,
 * and the host calls through journal.jsonl, one JSON object a line. These names are fixed, so each
 * run in a Scratch replaces the last one's files, and two runs in one folder must not overlap.
 */
#include "host_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace morvex::integration {
namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell gives no character a meaning except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int HostRun::count(const std::string& call) const {
  int n = 0;
  for (const auto& entry : journal) n += entry.value("call", "") == call ? 1 : 0;
  return n;
}

std::vector<std::string> HostRun::calls() const {
  std::vector<std::string> names;
  for (const auto& entry : journal) names.push_back(entry.value("call", ""));
  return names;
}

nlohmann::json Scratch::read_json(const std::string& relative) const {
  return nlohmann::json::parse(slurp(root() / relative));
}

std::vector<std::string> Scratch::files_in(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root() / relative)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order; tests that compare by position rely on this sort.
  std::sort(names.begin(), names.end());
  return names;
}

HostRun Scratch::run(const std::vector<std::string>& arguments, const std::string& answers) const {
  return run_host(MORVEX_HOST_EXE, arguments, answers);
}

HostRun Scratch::run_host(const std::string& host_program,
                          const std::vector<std::string>& arguments,
                          const std::string& answers) const {
  write("answers.txt", answers);
  const fs::path journal = root() / "journal.jsonl";
  // A host that stops before it journals must not appear to have made the previous run's calls;
  // slurp gives "" for a missing file, hence an empty journal.
  fs::remove(journal);
  std::string command = "cd " + quoted(root().string()) + " && MORVEX_NO_OPEN=1 " +
                        quoted(host_program) + " --plugin " + quoted(MORVEX_PLUGIN) +
                        " --journal " + quoted(journal.string());
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " < answers.txt > output.txt 2>&1";
  HostRun run;
  const int status = std::system(command.c_str());
  // The value -1 means that no exit status was to be had, as when the shell was ended by a signal.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = slurp(root() / "output.txt");
  std::istringstream lines(slurp(journal));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) run.journal.push_back(nlohmann::json::parse(line));
  }
  return run;
}

// Makes the path absolute first, then turns /tmp/a.prt into Z:\tmp\a.prt.
std::string windows_path(const fs::path& native) {
  std::string out = "Z:";
  for (char c : fs::absolute(native).string()) out.push_back(c == '/' ? '\\' : c);
  return out;
}

}  // namespace morvex::integration
