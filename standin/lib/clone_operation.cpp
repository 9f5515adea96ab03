#include "clone_operation.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "part_file.h"
#include "part_names.h"
#include "path_mapping.h"
#include "session.h"

namespace morvex::standin {
namespace fs = std::filesystem;

namespace {

// Whether a file or anything else stands under the name on the disk, in
// any letter case, or another writer's entry stands there; a name that
// several entries match is taken too.
bool is_taken(const std::string& file) {
  const std::optional<std::string> on_disk = file_on_disk(file);
  std::error_code error;
  if (!on_disk || fs::exists(fs::symlink_status(fs::u8path(*on_disk), error))) return true;
  const TakenElsewhere& elsewhere = Session::instance().taken_elsewhere();
  return elsewhere && elsewhere(*on_disk);
}

bool is_directory(const std::string& folder) {
  const std::optional<std::string> on_disk = file_on_disk(folder);
  std::error_code error;
  return on_disk && fs::is_directory(fs::u8path(*on_disk), error);
}

bool is_valid_file_name_text(const std::string& text) {
  for (char c : text) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and UTF-8
    // text beyond ASCII would be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string("\\/:*?\"<>|").find(c) != std::string::npos) return false;
  }
  return true;
}

}  // namespace

void CloneOperation::begin() {
  // Starts from a fresh object, so no members, names or performed flag carry over from an earlier
  // operation.
  end();
  open_ = true;
}

void CloneOperation::add_member(const std::string& file, bool missing,
                                std::vector<std::string>& problems) {
  // The key is entered before the components are visited, which ends circular references and keeps
  // a shared part to one member. The stored position is right because nothing is added to members_
  // before the push_back below.
  if (!members_by_key_.emplace(name_key(file), members_.size()).second) return;
  Member member;
  member.file = file;
  if (!missing) {
    PartFileRead read = read_part_file(file);
    missing = read.problem != ReadProblem::none;
    member.content = std::move(read.content);
  }
  member.missing = missing;
  if (missing) problems.push_back(file);
  // A copy, because the member is moved away next and the recursion can reallocate members_ while
  // the loop is running.
  const std::vector<Component> components = member.content.components;
  members_.push_back(std::move(member));
  for (const Component& component : components) add_member(component.file, false, problems);
}

std::vector<std::string> CloneOperation::add_assembly(const std::optional<std::string>& file,
                                                      const std::string& given_name) {
  std::vector<std::string> problems;
  add_member(file ? *file : given_name, !file, problems);
  return problems;
}

bool CloneOperation::set_action(int action) { return action == kActionClone; }

std::string CloneOperation::target_name(const std::string& file) const {
  const fs::path path = fs::u8path(file);
  const std::string name = path.filename().u8string();
  if (naming_ != kNamingByRule || !added_text_) return name;
  const std::size_t dot = name.rfind('.');
  // The text goes before the last dot. With _v2 added, bracket.prt becomes bracket_v2.prt and
  // a.b.prt becomes a.b_v2.prt. A name without a dot, or with its only dot at the front, gets the
  // text at its end: .prt becomes .prt_v2.
  if (dot == std::string::npos || dot == 0) return name + *added_text_;
  return name.substr(0, dot) + *added_text_ + name.substr(dot);
}

std::vector<CloneFailure> CloneOperation::set_name_rule(const std::string& added_text) {
  added_text_ = added_text;
  std::vector<CloneFailure> failures;
  if (!is_valid_file_name_text(added_text)) {
    for (const Member& member : members_) {
      failures.push_back({kCloneBadName, member.file, target_name(member.file)});
    }
  }
  return failures;
}

std::vector<CloneFailure> CloneOperation::perform() {
  performed_ = true;
  std::vector<CloneFailure> failures;
  const std::optional<std::string> directory =
      directory_ ? native_file_of(*directory_) : std::nullopt;
  const bool directory_ok = directory && is_directory(*directory);

  std::vector<std::string> targets;
  std::set<std::string> target_keys;
  for (const Member& member : members_) {
    const std::string name = target_name(member.file);
    const std::string target =
        directory ? (fs::u8path(*directory) / fs::u8path(name)).u8string() : name;
    // Stored for failing members too, so that targets[i] belongs to members_[i]. Each member gets
    // at most one failure, the first that applies in the chain below.
    targets.push_back(target);
    if (member.missing) {
      failures.push_back({kCloneMissingPart, member.file, target});
    } else if (!directory_ok) {
      failures.push_back({kCloneNoDirectory, member.file, target});
    } else if (naming_ == kNamingByRule &&
               (!added_text_ || !is_valid_file_name_text(*added_text_))) {
      failures.push_back({kCloneBadName, member.file, target});
    } else if (is_taken(target)) {
      failures.push_back({kCloneTargetExists, member.file, target});
    } else if (!target_keys.insert(name_key(target)).second) {
      // Two members from different folders can end in one name: x/bolt.prt and y/bolt.prt both
      // become bolt_v2.prt in the target folder, and the second is reported.
      failures.push_back({kCloneDuplicateTarget, member.file, target});
    }
  }
  if (!failures.empty()) return failures;

  std::vector<std::string> written;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    PartContent copy = members_[i].content;
    for (Component& component : copy.components) {
      // A component whose file is in the set is pointed at that member's copy, even if the copy is
      // yet to be written; the targets are all known by now.
      const auto member = members_by_key_.find(name_key(component.file));
      if (member == members_by_key_.end()) continue;
      const std::string& target = targets[member->second];
      component.file = target;
      component.part = fs::u8path(target).filename().u8string();
    }
    // Checked again right before writing: the folder may have changed.
    if (is_taken(targets[i])) {
      failures.push_back({kCloneTargetExists, members_[i].file, targets[i]});
    } else if (write_part_file(targets[i], copy)) {
      failures.push_back({kCloneWriteFailed, members_[i].file, targets[i]});
    }
    // Takes back the copies made so far. The target that failed is not in the list, so a file that
    // someone else put there in the meantime is not removed.
    if (!failures.empty()) {
      for (const std::string& file : written) {
        const std::optional<std::string> on_disk = file_on_disk(file);
        std::error_code error;
        if (on_disk) fs::remove(fs::u8path(*on_disk), error);
      }
      return failures;
    }
    written.push_back(targets[i]);
  }
  return failures;
}

}  // namespace morvex::standin
