#include "partgen/import_files.h"

#include "common/case_rule.h"
#include "host/narrow_text.h"

namespace morvex {
namespace {

std::u16string path_in(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty() || folder.back() == u'\\' || folder.back() == u'/') return folder + name;
  return folder + u'\\' + name;
}

std::u16string name_of(const std::u16string& path) {
  const std::size_t last = path.find_last_of(u"\\/");
  return last == std::u16string::npos ? path : path.substr(last + 1);
}

// The clone's name rule appends its text before the extension.
bool carries_suffix(const std::u16string& name, const std::u16string& suffix) {
  const std::size_t dot = name.rfind(u'.');
  const std::size_t stem_length = dot == std::u16string::npos || dot == 0 ? name.size() : dot;
  return !suffix.empty() && stem_length >= suffix.size() &&
         name.compare(stem_length - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ImportFiles::~ImportFiles() {
  // A clean-up cut short (memory ran out) is tried once more: what it has
  // dealt with has left the record.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      clean_up();
      return;
    } catch (...) {
    }
  }
}

bool ImportFiles::note_folder_before_clone(const std::u16string& folder,
                                           const std::u16string& copy_path,
                                           const std::u16string& clone_suffix) {
  folder_ = folder;
  copy_path_ = copy_path;
  clone_suffix_ = clone_suffix;
  names_before_.clear();
  identities_before_.clear();
  // Nothing can stand in a folder that is not there (or is a file).
  if (!names_folder(platform_.file_attributes(folder))) {
    clone_unrecorded_ = true;
    return true;
  }
  const std::optional<std::vector<std::u16string>> names = platform_.folder_entries(folder);
  if (!names) return false;
  for (const std::u16string& name : *names) {
    names_before_.insert(name);
    const std::optional<FileIdentity> identity = platform_.file_identity(path_in(folder, name));
    if (identity) identities_before_.insert(*identity);
  }
  clone_unrecorded_ = true;
  return true;
}

std::optional<ImportFiles::Entry> ImportFiles::new_file(const std::u16string& name) {
  if (!carries_suffix(name, clone_suffix_)) return std::nullopt;
  if (names_before_.count(name) != 0) return std::nullopt;
  std::u16string path = path_in(folder_, name);
  const std::optional<FileIdentity> identity = platform_.file_identity(path);
  if (!identity) return std::nullopt;
  if (identities_before_.count(*identity) != 0) return std::nullopt;
  if (!names_file(platform_.file_attributes(path))) return std::nullopt;
  return Entry{std::move(path), *identity};
}

bool ImportFiles::record_clone() {
  if (!clone_unrecorded_) return template_copy_.has_value();
  // Without a listing, the copy's own name is all that can be looked at.
  const std::vector<std::u16string> names =
      platform_.folder_entries(folder_).value_or(std::vector<std::u16string>{name_of(copy_path_)});
  const std::optional<FileIdentity> copy_identity = platform_.file_identity(copy_path_);
  std::optional<Entry> copy;
  std::vector<Entry> components;
  for (const std::u16string& name : names) {
    std::optional<Entry> made = new_file(name);
    if (!made) continue;
    if (copy_identity == made->identity && !copy) {
      copy = Entry{copy_path_, made->identity};
    } else {
      components.push_back(std::move(*made));
    }
  }
  // Taken into the record only once the whole folder has been looked at,
  // so that a look cut short can be made again.
  template_copy_ = std::move(copy);
  component_copies_ = std::move(components);
  clone_unrecorded_ = false;
  return template_copy_.has_value();
}

bool ImportFiles::holds_template_copy() {
  return template_copy_ &&
         platform_.file_identity(template_copy_->path) == template_copy_->identity;
}

// Free only when neither the name as the host gets it nor the entry itself
// shows anything: a link is not followed.
bool ImportFiles::nothing_stands(const std::u16string& path) {
  NarrowText narrow_path(platform_, path);
  return !platform_.exists(narrow_path.get()) && !platform_.file_identity(path);
}

bool ImportFiles::may_save_as(const std::u16string& path) {
  save_target_was_free_ = nothing_stands(path);
  if (save_target_was_free_) return true;
  return template_copy_ && platform_.file_identity(path) == template_copy_->identity;
}

void ImportFiles::record_failed_save(const std::u16string& path) {
  if (!save_target_was_free_) return;
  save_target_was_free_ = false;
  const std::optional<FileIdentity> identity = platform_.file_identity(path);
  if (!identity) return;
  if (template_copy_ && template_copy_->identity == *identity) return;
  component_copies_.push_back({path, *identity});
}

void ImportFiles::record_saved_part(const std::u16string& path) {
  saved_path_ = path;
  saved_ = true;
}

bool ImportFiles::is_saved_part(const Entry& entry) {
  const std::optional<FileIdentity> now = platform_.file_identity(entry.path);
  const std::optional<FileIdentity> saved = platform_.file_identity(saved_path_);
  if (now && saved) return *now == *saved;
  return equal_ignoring_case(entry.path, saved_path_);
}

void ImportFiles::remove(const Entry& entry) {
  if (platform_.file_identity(entry.path) != entry.identity) return;
  platform_.delete_file(entry.path);
}

void ImportFiles::clean_up() {
  record_clone();
  // Each entry leaves the record only once it has been dealt with.
  if (template_copy_) {
    if (!saved_ || !is_saved_part(*template_copy_)) remove(*template_copy_);
    template_copy_.reset();
  }
  if (saved_) return;
  while (!component_copies_.empty()) {
    remove(component_copies_.back());
    component_copies_.pop_back();
  }
}

}  // namespace morvex
