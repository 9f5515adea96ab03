// The record of the files one import made, known by their identity: the
// template's copy, the copies of its components that the clone wrote, and
// the new part once it is saved. The import opens, saves over and removes
// no other file, and every removal goes through this record.
#ifndef MORVEX_PARTGEN_IMPORT_FILES_H
#define MORVEX_PARTGEN_IMPORT_FILES_H

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"

namespace morvex {

class ImportFiles {
 public:
  explicit ImportFiles(Platform& platform) : platform_(platform) {}
  // Removes what the import's end leaves to be removed, as clean_up does.
  ~ImportFiles();
  ImportFiles(const ImportFiles&) = delete;
  ImportFiles& operator=(const ImportFiles&) = delete;

  // Right before the clone: notes the names in the folder, from one
  // listing and without looking at any entry, and the copy's path and the
  // clone's suffix. A folder that is not there (or is a file) counts as
  // empty. Answers false when the folder is there but cannot be listed:
  // then no name could be told free, and no clone may run.
  bool note_folder_before_clone(const std::u16string& folder, const std::u16string& copy_path,
                                const std::u16string& clone_suffix);

  // The host answered the clone done: records the template's copy when a
  // file stands under its name and the name was free before. Answers
  // whether it is recorded; only then may it be opened. Nothing is
  // recorded after a failed clone: what it may have written cannot be told
  // from what another writer put there meanwhile, and it is left. Should
  // this be cut short (memory ran out), clean_up records the copy first.
  bool record_clone();

  // Once the copy is open: of the files the session has loaded, those that
  // lie in the folder under a name the clone was asked to write (one with
  // the clone's suffix before its extension) that was free before are the
  // copies of the template's components.
  void record_component_copies(const std::vector<std::u16string>& loaded_paths);

  // Whether the template's copy recorded by record_clone still stands under
  // its path as the clone wrote it.
  bool holds_template_copy();

  // Whether the new part may be saved under path: nothing stands there, or
  // the template's copy does (the clone wrote the very file).
  bool may_save_as(const std::u16string& path);

  // The save worked: from now on the new part and the component copies it
  // references stay.
  void record_saved_part(const std::u16string& path);

  // The save failed: a file it left under path, which may_save_as found
  // free, is the import's own and goes with the rest.
  void record_failed_save(const std::u16string& path);

  // Without a saved part, removes every recorded file; after the save, only
  // the template's copy, unless it is the saved part. Identity decides that
  // when both files stand; the paths are compared by the system's rule for
  // letter case only when one of them is missing. A file is removed only
  // while it is still the one recorded. What a removal cut short leaves is
  // tried again on the next call and when the record is dropped.
  void clean_up();

 private:
  struct Entry {
    std::u16string path;
    FileIdentity identity;
  };

  bool is_saved_part(const Entry& entry);
  // The one place that removes a file.
  void remove(const Entry& entry);
  std::optional<Entry> new_file(const std::u16string& path);
  bool nothing_stands(const std::u16string& path);

  Platform& platform_;
  std::u16string folder_;
  std::u16string copy_path_;
  std::u16string clone_suffix_;
  bool clone_unrecorded_ = false;
  // The names with the clone's suffix in the folder before the clone, in
  // the case Windows folds them to.
  std::unordered_set<std::u16string> names_before_;
  std::optional<Entry> template_copy_;
  std::vector<Entry> component_copies_;
  bool saved_ = false;
  bool save_target_was_free_ = false;
  std::u16string saved_path_;
};

}  // namespace morvex

#endif
