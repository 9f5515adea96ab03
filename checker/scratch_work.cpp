#include "scratch_work.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "run_scratch.h"
#include "standin_control.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Lets the checker change the folder whatever the permissions it takes on.
void make_writable(const fs::path& folder) {
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
}

}  // namespace

ScratchWork::ScratchWork(const fs::path& parent)
    : root_(make_scratch_folder(parent)), work_(root_ / "work") {
  fs::create_directory(work_);
  fs::create_directory(own_files());
}

ScratchWork::~ScratchWork() {
  std::error_code error;
  // The mirror may carry permissions that forbid deleting its entries, so they are opened before
  // the removal.
  make_writable(work_);
  fs::remove_all(root_, error);
}

fs::path ScratchWork::prepare(const WorkFolderNames& real) {
  make_writable(work_);
  if (made_for_ != &real || made_generation_ != real.generation() || !left_as_made()) {
    rebuild(real);
  }
  // The import may write here only where it may write in the real folder.
  std::error_code ignored;
  fs::permissions(work_, fs::status(real.folder(), ignored).permissions(), ignored);
  return work_part_;
}

// What the import made is removed; the folder holds only the checks' own
// files and what the last import made, so listing it is cheap.
bool ScratchWork::left_as_made() {
  std::error_code error;
  std::error_code ignored;
  std::size_t found = 0;
  for (fs::directory_iterator it(work_, error), end; !error && it != end; it.increment(error)) {
    if (own_.count(it->path().filename()) != 0) {
      ++found;
      continue;
    }
    fs::remove_all(it->path(), ignored);
  }
  return !error && found == own_.size();
}

void ScratchWork::rebuild(const WorkFolderNames& real) {
  std::error_code error;
  fs::remove_all(work_, error);
  fs::create_directory(work_);
  own_.clear();
  // The parts earlier imports made, which the work assembly holds.
  std::vector<std::string> components;
  for (const WorkFolderNames::ImportedPart& part : real.imported_parts()) {
    write_file(work_ / part.name, part.bytes);
    components.push_back((work_ / part.name).u8string());
    own_.insert(part.name);
  }
  // The work assembly, under a name the real folder does not take.
  std::string name = "assembly.prt";
  for (int k = 2; real.entry_named(std::u16string(name.begin(), name.end())); ++k) {
    name = "assembly_" + std::to_string(k) + ".prt";
  }
  work_part_ = work_ / name;
  write_file(work_part_, standin::assembly_file_text(work_part_.u8string(), components));
  own_.insert(name);
  made_for_ = &real;
  made_generation_ = real.generation();
}

}  // namespace morvex::checker
