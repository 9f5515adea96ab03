#include "partgen/clone_template.h"

#include "common/text.h"

namespace morvex {
namespace {

bool is_existing_directory(Platform& platform, const std::u16string& path) {
  return names_folder(platform.file_attributes(path));
}

// A folder that cannot be made is reported, and the clone is still tried:
// its failure count decides the outcome.
void ensure_folder(Platform& platform, const std::u16string& folder) {
  if (is_existing_directory(platform, folder)) return;
  if (!platform.create_directory(folder)) {
    platform.show_message_box(u"Cannot create:" + folder + u"directory.");
  }
}

// Inside the clone operation, once the copies are named: the folder is
// made when missing, and the record of the import's files notes what
// stands in it before anything is written there.
class SettleFolder final : public CloneStep {
 public:
  SettleFolder(Platform& platform, const PartNaming& naming, const std::u16string& copy_path,
               ImportFiles& files)
      : platform_(platform), naming_(naming), copy_path_(copy_path), files_(files) {}

  bool before_directory() override {
    ensure_folder(platform_, naming_.assembly_dir);
    noted_ =
        files_.note_folder_before_clone(naming_.assembly_dir, copy_path_, naming_.clone_suffix);
    listing_failed_ = !noted_;
    return noted_;
  }
  // Whether the folder was noted: only then may what the clone wrote be
  // recorded.
  bool noted() const { return noted_; }
  // Whether the folder was there and could not be listed (the clone was
  // stopped then).
  bool listing_failed() const { return listing_failed_; }

 private:
  Platform& platform_;
  const PartNaming& naming_;
  const std::u16string& copy_path_;
  ImportFiles& files_;
  bool noted_ = false;
  bool listing_failed_ = false;
};

}  // namespace

Outcome<std::u16string> clone_template(Host& host, Platform& platform, const PartNaming& naming,
                                       ImportFiles& files) {
  const std::u16string copy_path =
      trim(naming.assembly_dir + u"\\" + naming.template_base + naming.clone_suffix + u".prt");
  // Whatever stands under the copy's name is not the import's to open,
  // save over or remove, so the host is not asked to clone onto it.
  if (platform.exists(copy_path)) {
    return Failure(
        u"The template was not cloned, so no part was made; the name of its copy is taken "
        u"already: " +
        copy_path);
  }

  // A rule that cannot name every part does not decide the outcome: the
  // clone's own answer does.
  SettleFolder settle_folder(platform, naming, copy_path, files);
  const bool cloned =
      host.clone({naming.template_path, naming.clone_suffix, naming.assembly_dir}, settle_folder);
  if (settle_folder.listing_failed()) {
    return Failure(
        u"The template was not cloned, so no part was made; the work part's folder could not be "
        u"listed: " +
        naming.assembly_dir);
  }
  // After a failed clone nothing is the import's: what it may have written
  // cannot be told from what another writer put there, and is left.
  if (!cloned) {
    return Failure(
        u"The template could not be cloned, so no part was made. A file the clone may have "
        u"written before it failed is left in the work part's folder.");
  }
  if (!settle_folder.noted() || !files.record_clone()) {
    return Failure(u"The template was cloned, but no copy of its own stands under " + copy_path +
                   u", so no part was made. What the clone wrote is left in the work part's "
                   u"folder.");
  }
  return copy_path;
}

}  // namespace morvex
