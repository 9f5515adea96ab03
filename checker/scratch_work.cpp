#include "scratch_work.h"

#include <cctype>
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
std::set<fs::path> names_of(const fs::path& folder) {
  std::set<fs::path> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.insert(it->path().filename());
  }
  return names;
}

// The bytes of a part file an import made (it carries "Zu_Order"), which
// the stand-in reads; nothing for any other file.
std::optional<std::string> imported_part_text(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".prt") return std::nullopt;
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
  if (real_folder != mirrored_ || names_of(real_folder) != mirrored_names_ || !left_as_mirrored()) {
    mirror(real_folder);
  }
  return work_part_;
}

bool ScratchWork::left_as_mirrored() {
  make_writable(work_);
  std::error_code error;
  std::size_t found = 0;
  for (fs::directory_iterator it(work_, error), end; !error && it != end; it.increment(error)) {
    if (names_.count(it->path().filename()) != 0) {
      ++found;
      continue;
    }
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
  std::error_code ignored;
  fs::permissions(work_, fs::status(mirrored_, ignored).permissions(), ignored);
  return !error && found == names_.size() && fs::exists(work_part_, ignored);
}

void ScratchWork::mirror(const fs::path& real_folder) {
  std::error_code error;
  make_writable(work_);
  fs::remove_all(work_, error);
  fs::create_directory(work_);
  names_.clear();
  mirrored_names_.clear();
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
    } else if (const std::optional<std::string> part = imported_part_text(it->path())) {
      write_file(copy, part->c_str());
      components.push_back({{"part", name.u8string()}});
    } else {
      write_file(copy, "");
    }
    names_.insert(name);
    mirrored_names_.insert(name);
  }
  // The work assembly, under a name the folder does not take.
  std::string name = "assembly.prt";
  for (int k = 2; names_.count(name) != 0; ++k) name = "assembly_" + std::to_string(k) + ".prt";
  work_part_ = work_ / name;
  const nlohmann::json assembly = {{"expressions", nlohmann::json::array()},
                                   {"attributes", nlohmann::json::array()},
                                   {"components", components}};
  write_file(work_part_, components.empty() ? kEmptyPart : assembly.dump().c_str());
  names_.insert(name);
  mirrored_ = real_folder;
  std::error_code ignored;
  fs::permissions(work_, fs::status(real_folder, ignored).permissions(), ignored);
}

}  // namespace morvex::checker
