#include "scratch_work.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "run_scratch.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

constexpr char kEmptyPart[] = R"({"expressions": [], "attributes": [], "components": []})";

void write_file(const fs::path& path, const char* text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Lets the checker change the folder whatever the permissions it mirrors.
void make_writable(const fs::path& folder) {
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
}

// The names of a folder's entries; none when it cannot be listed.
ScratchWork::Names names_of(const fs::path& folder) {
  ScratchWork::Names names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.insert(it->path().filename().native());
  }
  return names;
}

// A folder's last change as its time tells it, and whether the time can be
// trusted to change with its next change: a time that is not yet well past
// may be shared by a change made just after it (times are kept coarse).
struct FolderTime {
  fs::file_time_type time;
  bool trusted = false;
};

FolderTime folder_time(const fs::path& folder) {
  std::error_code error;
  FolderTime at{fs::last_write_time(folder, error), false};
  at.trusted = !error && at.time < fs::file_time_type::clock::now() - std::chrono::seconds(2);
  return at;
}

// Larger than any part an import makes: its download file is at most
// 64 MiB, and the part's text holds it at most six times over (each
// character escaped).
constexpr std::uintmax_t kLargestImportedPart = std::uintmax_t{512} << 20;

// The bytes of a part file an import made (it carries "Zu_Order"), which
// the stand-in reads; nothing for any other entry. Only a regular file is
// opened: a FIFO would hold the check until somebody writes to it, a
// device never end.
std::optional<std::string> imported_part_text(const fs::directory_entry& entry) {
  const fs::path& path = entry.path();
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".prt") return std::nullopt;
  std::error_code error;
  if (!entry.is_regular_file(error) || entry.file_size(error) > kLargestImportedPart || error) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return std::nullopt;
  const nlohmann::json part = nlohmann::json::parse(bytes, nullptr, false);
  if (!part.is_object() || !part.contains("attributes") || !part["attributes"].is_array()) {
    return std::nullopt;
  }
  for (const nlohmann::json& attribute : part["attributes"]) {
    if (attribute.is_object() && attribute.value("title", "") == "Zu_Order") return bytes;
  }
  return std::nullopt;
}

}  // namespace

ScratchWork::ScratchWork(const fs::path& parent)
    : root_(make_scratch_folder(parent)), work_(root_ / "work") {
  fs::create_directory(work_);
  fs::create_directory(own_files());
}

ScratchWork::~ScratchWork() {
  std::error_code error;
  make_writable(work_);
  fs::remove_all(root_, error);
}

fs::path ScratchWork::prepare(const fs::path& real_folder) {
  if (real_folder != mirrored_ || !names_unchanged() || !left_as_mirrored()) mirror(real_folder);
  return work_part_;
}

// The real folder is listed again only when its time says it may have
// changed, so that a check in a large folder that nobody writes to costs
// no listing of it.
bool ScratchWork::names_unchanged() {
  std::error_code error;
  if (mirrored_time_trusted_ && fs::last_write_time(mirrored_, error) == mirrored_time_ && !error) {
    return true;
  }
  const FolderTime before = folder_time(mirrored_);
  if (names_of(mirrored_) != mirrored_names_) return false;
  mirrored_time_ = before.time;
  mirrored_time_trusted_ = before.trusted;
  return true;
}

bool ScratchWork::left_as_mirrored() {
  make_writable(work_);
  const FolderChanges::Seen seen = changes_ ? changes_->take() : FolderChanges::Seen{};
  bool whole = true;
  std::error_code ignored;
  if (seen.known) {
    // What the import made is removed; a name of the real folder that it
    // removed has to be taken anew.
    for (const fs::path& name : seen.removed) {
      if (names_.count(name.native()) != 0) whole = false;
    }
    for (const fs::path& name : seen.made) {
      if (names_.count(name.native()) == 0) fs::remove_all(work_ / name, ignored);
    }
  } else {
    std::error_code error;
    std::size_t found = 0;
    for (fs::directory_iterator it(work_, error), end; !error && it != end; it.increment(error)) {
      if (names_.count(it->path().filename().native()) != 0) {
        ++found;
        continue;
      }
      fs::remove_all(it->path(), ignored);
    }
    whole = !error && found == names_.size();
    // What was removed now is told by the watch next time; it is no change.
    if (changes_) changes_->take();
  }
  fs::permissions(work_, fs::status(mirrored_, ignored).permissions(), ignored);
  return whole && fs::exists(work_part_, ignored);
}

void ScratchWork::mirror(const fs::path& real_folder) {
  std::error_code error;
  make_writable(work_);
  fs::remove_all(work_, error);
  fs::create_directory(work_);
  changes_.reset();
  names_.clear();
  mirrored_names_.clear();
  const FolderTime before = folder_time(real_folder);
  // The parts earlier imports made, which the work assembly holds.
  nlohmann::json components = nlohmann::json::array();
  for (fs::directory_iterator it(real_folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path name = it->path().filename();
    const fs::path copy = work_ / name;
    std::error_code kind;
    std::error_code made;
    if (it->is_symlink(kind)) {
      fs::path target = fs::read_symlink(it->path(), made);
      if (target.is_relative()) target = real_folder / target;
      if (!made) fs::create_symlink(fs::absolute(target, made), copy, made);
      // Where no link can be made, the name is still taken.
      if (made) write_file(copy, "");
    } else if (it->is_directory(kind)) {
      fs::create_directory(copy, made);
    } else if (const std::optional<std::string> part = imported_part_text(*it)) {
      write_file(copy, part->c_str());
      components.push_back({{"part", name.u8string()}});
    } else {
      write_file(copy, "");
    }
    names_.insert(name.native());
    mirrored_names_.insert(name.native());
  }
  // The work assembly, under a name the folder does not take.
  std::string name = "assembly.prt";
  for (int k = 2; names_.count(fs::path(name).native()) != 0; ++k)
    name = "assembly_" + std::to_string(k) + ".prt";
  work_part_ = work_ / name;
  const nlohmann::json assembly = {{"expressions", nlohmann::json::array()},
                                   {"attributes", nlohmann::json::array()},
                                   {"components", components}};
  write_file(work_part_, components.empty() ? kEmptyPart : assembly.dump().c_str());
  names_.insert(fs::path(name).native());
  mirrored_ = real_folder;
  mirrored_time_ = before.time;
  mirrored_time_trusted_ = before.trusted;
  // Watched from here on: what the checks make in it.
  changes_ = std::make_unique<FolderChanges>(work_);
  std::error_code ignored;
  fs::permissions(work_, fs::status(real_folder, ignored).permissions(), ignored);
}

}  // namespace morvex::checker
