#include "partgen/import_files.h"

#include <algorithm>
#include <string_view>

#include "common/case_rule.h"

namespace morvex {
namespace {

std::u16string name_of(const std::u16string& path) {
  const std::size_t last = path.find_last_of(u"\\/");
  return last == std::u16string::npos ? path : path.substr(last + 1);
}

std::u16string_view folder_of_path(std::u16string_view path) {
  const std::size_t last = path.find_last_of(u"\\/");
  return last == std::u16string_view::npos ? std::u16string_view() : path.substr(0, last);
}

std::u16string_view without_final_separators(std::u16string_view folder) {
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) {
    folder.remove_suffix(1);
  }
  return folder;
}

// The clone's name rule appends its text before the extension.
bool carries_suffix(const std::u16string& name, const std::u16string& suffix) {
  return !suffix.empty() && stem_ends_with_ignoring_case(name, suffix);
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
  // Nothing can stand in a folder that is not there (or is a file).
  if (!names_folder(platform_.file_attributes(folder))) return true;
  const std::optional<std::vector<std::u16string>> names =
      platform_.folder_entries(folder, clone_suffix_);
  if (!names) return false;
  // Only a name with the clone's suffix can be one the clone is asked to
  // write: the others need not be kept.
  for (const std::u16string& name : *names) {
    if (carries_suffix(name, clone_suffix_)) names_before_.insert(folded_case(name));
  }
  return true;
}

// A file under path (in the folder) under a name the clone was asked to
// write and that was free before it.
std::optional<ImportFiles::Entry> ImportFiles::new_file(const std::u16string& path) {
  const std::u16string name = name_of(path);
  if (!carries_suffix(name, clone_suffix_)) return std::nullopt;
  if (names_before_.count(folded_case(name)) != 0) return std::nullopt;
  const std::optional<FileIdentity> identity = platform_.file_identity(path);
  if (!identity || !names_file(platform_.file_attributes(path))) return std::nullopt;
  return Entry{path, *identity};
}

bool ImportFiles::record_clone() {
  clone_unrecorded_ = true;
  std::optional<Entry> copy = new_file(copy_path_);
  template_copy_ = std::move(copy);
  clone_unrecorded_ = false;
  return template_copy_.has_value();
}

void ImportFiles::record_component_copies(const std::vector<std::u16string>& loaded_paths) {
  for (const std::u16string& path : loaded_paths) {
    if (!equal_ignoring_case(without_final_separators(folder_of_path(path)),
                             without_final_separators(folder_))) {
      continue;
    }
    std::optional<Entry> made = new_file(path);
    if (!made) continue;
    if (template_copy_ && made->identity == template_copy_->identity) continue;
    const bool known =
        std::any_of(component_copies_.begin(), component_copies_.end(),
                    [&](const Entry& entry) { return entry.identity == made->identity; });
    if (!known) component_copies_.push_back(std::move(*made));
  }
}

bool ImportFiles::holds_template_copy() {
  return template_copy_ &&
         platform_.file_identity(template_copy_->path) == template_copy_->identity;
}

// Free only when neither the name as the host gets it nor the entry itself
// shows anything: a link is not followed.
bool ImportFiles::nothing_stands(const std::u16string& path) {
  return !platform_.exists(path) && !platform_.file_identity(path);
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
  if (clone_unrecorded_) record_clone();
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
