#include "partgen/clone_template.h"

#include "common/text.h"
#include "host/host_values.h"
#include "host/narrow_text.h"

namespace morvex {
namespace {

// Each clone operation that is opened is closed again before the routine
// returns, also when a host call throws.
class CloneOperation {
 public:
  explicit CloneOperation(Host& host) : host_(host) {
    host_.clone_initialise(kCloneOperationClone);
  }
  ~CloneOperation() {
    try {
      host_.clone_terminate();
    } catch (...) {
    }
  }
  CloneOperation(const CloneOperation&) = delete;
  CloneOperation& operator=(const CloneOperation&) = delete;

 private:
  Host& host_;
};

bool is_existing_directory(Platform& platform, const std::u16string& path) {
  return names_folder(platform.file_attributes(path));
}

// A folder that cannot be made is reported, and the clone is still tried:
// its failure count decides the outcome.
void ensure_folder(Platform& platform, const std::u16string& folder) {
  if (is_existing_directory(platform, folder)) return;
  NarrowText narrow_folder(platform, folder);
  if (!platform.create_directory(narrow_folder.get())) {
    platform.show_message_box(u"Cannot create:" + folder + u"directory.");
  }
}

}  // namespace

std::u16string clone_template(Host& host, Platform& platform, const PartNaming& naming,
                              ImportFiles& files) {
  const std::u16string copy_path =
      trim(naming.assembly_dir + u"\\" + naming.template_base + naming.clone_suffix + u".prt");
  // Whatever stands under the copy's name is not the import's to open,
  // save over or remove, so the host is not asked to clone onto it.
  if (platform.exists(NarrowText(platform, copy_path).get())) return std::u16string();

  bool cloned = false;
  {
    CloneOperation operation(host);
    host.clone_add_assembly(naming.template_path);
    host.clone_set_def_action(kCloneActionClone);
    host.clone_set_def_naming(kCloneNamingByRule);

    // A rule that cannot name every part does not decide the outcome: the
    // clone's own answer does.
    host.clone_set_name_rule(kNameRuleAppendBeforeExtension, u"", naming.clone_suffix);

    ensure_folder(platform, naming.assembly_dir);
    if (!files.note_folder_before_clone(naming.assembly_dir, copy_path, naming.clone_suffix)) {
      return std::u16string();
    }
    host.clone_set_def_directory(naming.assembly_dir);
    cloned = host.clone_perform() == 0;
  }
  // What a failed clone wrote is recorded as well, so that it goes; only
  // files under names that were free before count as its own.
  const bool copy_recorded = files.record_clone();
  return cloned && copy_recorded ? copy_path : std::u16string();
}

}  // namespace morvex
