/*
 * Puts a file or a link on disk just before one counted call, and later tells whether it was left
 * alone. arm stores the plan, and before_call counts calls by name until the planned one comes.
 * Each entry that gets made passes through note, which keeps a snapshot from state_of; lost takes
 * new snapshots and compares them with the kept ones. Calls made before arming are not counted, so
 * arm has to come before the run.
 */
#include "second_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace morvex::testing {
namespace {

namespace fs = std::filesystem;

// What another writer puts into a file: it says who wrote it and when.
std::string content_for(const SecondWriter::Plan& plan) {
  return "{\"written_by\": \"another writer\", \"before\": \"" + plan.call + "#" +
         std::to_string(plan.occurrence) + "\"}\n";
}

// Made only where nothing stands: a writer does not replace what it finds.
bool make_file(const fs::path& path, const std::string& content) {
  // O_EXCL makes the look and the creation one step, and it also refuses a link under the name,
  // even a dangling one.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(descriptor, content.data() + written, content.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(descriptor);
  return written == content.size();
}

}  // namespace

std::string SecondWriter::Plan::describe() const {
  return std::string(entry == Entry::link ? "a link" : "a file") + " under " +
         path.filename().string() + " made before " + call + "#" + std::to_string(occurrence);
}

void SecondWriter::arm(Plan plan) {
  if (plan.call.empty()) return;
  plan_ = std::move(plan);
}

void SecondWriter::before_call(std::string_view call) {
  if (!plan_) return;
  // With occurrence 2, the first call of that name counts 1 and returns, the second makes the
  // entry, and the third counts 3 and passes by.
  const int occurrence = ++counts_[std::string(call)];
  if (call != plan_->call || occurrence != plan_->occurrence) return;
  const Plan& plan = *plan_;
  std::error_code error;
  // symlink_status does not follow links, so a dangling link counts as something standing here.
  if (fs::exists(fs::symlink_status(plan.path, error))) return;
  if (plan.entry == Entry::file) {
    if (make_file(plan.path, content_for(plan))) note(plan.path, Entry::file);
    return;
  }
  // A link points to a file the other writer made beside it.
  fs::path target = plan.path;
  target += ".target";
  if (!make_file(target, content_for(plan))) return;
  note(target, Entry::file);
  // The link holds the bare file name, which resolves from the link's own folder: x.prt points to
  // x.prt.target beside it.
  if (symlink(target.filename().c_str(), plan.path.c_str()) == 0) note(plan.path, Entry::link);
}

void SecondWriter::note(const fs::path& path, Entry entry) {
  if (const std::optional<Made> state = state_of(path, entry)) {
    // Both vectors grow together, since lost pairs them by index.
    made_.push_back(path);
    states_.push_back(*state);
  }
}

bool SecondWriter::made(const fs::path& path) const {
  for (const fs::path& entry : made_) {
    if (entry == path) return true;
  }
  return false;
}

std::optional<SecondWriter::Made> SecondWriter::state_of(const fs::path& path, Entry entry) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  Made state;
  state.entry = entry;
  state.inode = static_cast<std::uintmax_t>(info.st_ino);
  std::error_code error;
  if (entry == Entry::link) {
    if (!S_ISLNK(info.st_mode)) return std::nullopt;
    state.content = fs::read_symlink(path, error).string();
  } else {
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    state.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return state;
}

std::string SecondWriter::lost() const {
  std::string lost;
  for (std::size_t k = 0; k < made_.size(); ++k) {
    const std::optional<Made> now = state_of(made_[k], states_[k].entry);
    if (!now) {
      // The inode shows a file swapped for another with the same bytes, the content one rewritten
      // in place.
      lost += " gone or replaced by another kind of entry: " + made_[k].string() + ";";
    } else if (now->inode != states_[k].inode || now->content != states_[k].content) {
      lost += " replaced or changed: " + made_[k].string() + ";";
    }
  }
  return lost;
}

}  // namespace morvex::testing
