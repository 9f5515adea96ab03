// The record of the files one import made, known by their identity: the
// template's copy, the copies of its components that the clone wrote, and
// the new part once it is saved. The import opens, saves over and removes
// no other file, and every removal goes through this record.
#ifndef MORVEX_PARTGEN_IMPORT_FILES_H
#define MORVEX_PARTGEN_IMPORT_FILES_H

#include <cstdint>
#include <functional>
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

  // Right before the clone: notes every name in the folder and the identity
  // of what stands under it, and the copy's path and the clone's suffix
  // for record_clone. A folder that is not there (or is a file) counts as
  // empty. Answers false when the folder is there but cannot be listed:
  // then what the clone writes could not be told from what was there, and
  // no clone may run.
  bool note_folder_before_clone(const std::u16string& folder, const std::u16string& copy_path,
                                const std::u16string& clone_suffix);

  // After the clone, whether the host reported it done or not: records each
  // file that now stands in the folder under a name that was free before,
  // whose identity nothing there had, and whose name carries the clone's
  // suffix before its extension. Answers whether the template's copy is one
  // of them; only then may it be opened. Should this be cut short (memory
  // ran out), clean_up records what the clone wrote before it removes.
  bool record_clone();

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
  struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
      return std::hash<std::uint64_t>()(identity.volume * 1000003u ^ identity.index);
    }
  };

  bool is_saved_part(const Entry& entry);
  // The one place that removes a file.
  void remove(const Entry& entry);
  std::optional<Entry> new_file(const std::u16string& name);
  bool nothing_stands(const std::u16string& path);

  Platform& platform_;
  std::u16string folder_;
  std::u16string copy_path_;
  std::u16string clone_suffix_;
  bool clone_unrecorded_ = false;
  // What stood in the folder before the clone: its names and identities.
  std::unordered_set<std::u16string> names_before_;
  std::unordered_set<FileIdentity, IdentityHash> identities_before_;
  std::optional<Entry> template_copy_;
  std::vector<Entry> component_copies_;
  bool saved_ = false;
  bool save_target_was_free_ = false;
  std::u16string saved_path_;
};

}  // namespace morvex

#endif
