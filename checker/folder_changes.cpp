/*
 * Sorts the native layer's folder changes into names made and names removed. On Windows, after a
 * watch that could not start, or when the native layer gives no answer, known stays false and the
 * lists are empty, which does not mean that nothing changed.
 */
#include "folder_changes.h"

#ifdef _WIN32

namespace morvex {
// Windows reports no changes here: the folder is listed.
class FolderChanges {};
}  // namespace morvex

namespace morvex::checker {

FolderChanges::FolderChanges(const std::filesystem::path&) {}
FolderChanges::~FolderChanges() = default;
FolderChanges::Seen FolderChanges::take() { return {}; }

}  // namespace morvex::checker

#else

#include "native/folder_changes.h"

namespace morvex::checker {

FolderChanges::FolderChanges(const std::filesystem::path& folder)
    : changes_(std::make_unique<morvex::FolderChanges>()) {
  if (!changes_->watch(folder.native())) changes_.reset();
}

// Defined here because unique_ptr can delete the native class only where its type is complete.
FolderChanges::~FolderChanges() = default;

FolderChanges::Seen FolderChanges::take() {
  Seen seen;
  if (!changes_) return seen;
  const std::optional<std::vector<FolderChange> > changes = changes_->take();
  if (!changes) return seen;
  seen.known = true;
  for (const FolderChange& change : *changes) {
    (change.made ? seen.made : seen.removed).emplace_back(change.name);
  }
  return seen;
}

}  // namespace morvex::checker

#endif
