#include "partgen/clone_template.h"

#include <utility>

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
  const std::uint32_t attributes = platform.file_attributes(path);
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) != 0;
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

CloneFile clone_template(Host& host, Platform& platform, const PartNaming& naming) {
  // Composed before the clone writes anything, so that nothing can fail
  // between the copy being written and its owner holding its path.
  std::u16string copy_path =
      trim(naming.assembly_dir + u"\\" + naming.template_base + naming.clone_suffix + u".prt");
  std::u16string new_part_path = naming.new_part_path;
  bool cloned = false;
  {
    CloneOperation operation(host);
    host.clone_add_assembly(naming.template_path);
    host.clone_set_def_action(kCloneActionClone);
    host.clone_set_def_naming(kCloneNamingByRule);

    // A rule that cannot name every part does not decide the outcome: the
    // clone's own count does.
    host.clone_set_name_rule(kNameRuleAppendBeforeExtension, u"", naming.clone_suffix);

    ensure_folder(platform, naming.assembly_dir);
    host.clone_set_def_directory(naming.assembly_dir);
    cloned = host.clone_perform() <= 0;
  }
  // A failed clone wrote nothing: a file under that name is someone else's.
  if (!cloned) return CloneFile();
  return CloneFile(platform, std::move(copy_path), std::move(new_part_path));
}

}  // namespace morvex
