#include "replace/replace_instances.h"

#include <optional>
#include <vector>

#include "common/text.h"
#include "replace/work_part_instances.h"

namespace morvex {
namespace {

// Takes out one instance and adds the new part in its place; the add takes
// the X and Y axes, the first two rows. False when NX refuses either.
bool replace_one(Host& host, tag_t work_part, WorkPartInstance& instance,
                 const std::u16string& new_part_path, const std::u16string& instance_name) {
  if (host.remove_component(instance.occurrence) != 0) return false;
  double orientation[6];
  for (int i = 0; i < 6; ++i) orientation[i] = instance.data.matrix[i];
  return host.add_component(work_part, new_part_path, instance.data.reference_set, instance_name,
                            instance.data.origin, orientation, instance.layer) == 0;
}

std::u16string instances_text(std::size_t count) {
  return from_ascii(std::to_string(count)) + (count == 1 ? u" instance" : u" instances");
}

// What the designer is told when NX refused a removal or an add.
std::u16string refusal_message(bool taken_back, const std::u16string& old_name,
                               const std::u16string& new_name, const std::u16string& undo_mark) {
  if (taken_back) {
    return u"Morvex replaced nothing: NX refused to put " + new_name + u" in the place of " +
           old_name + u".";
  }
  return u"Morvex could not replace " + old_name + u" with " + new_name +
         u", and NX could not take back what was changed: Edit > Undo to \"" + undo_mark +
         u"\" does.";
}

// Takes the work part back to the mark unless the replacement is done:
// also when memory runs out half way and the exception leaves.
class TakeBack {
 public:
  TakeBack(Host& host, Host::UndoMark mark) : host_(host), mark_(mark) {}
  ~TakeBack() {
    if (armed_) take_back();
  }
  TakeBack(const TakeBack&) = delete;
  TakeBack& operator=(const TakeBack&) = delete;
  // Answers whether the host took it back.
  bool take_back() noexcept {
    armed_ = false;
    try {
      return host_.undo_to_mark(mark_) == 0;
    } catch (...) {
      return false;
    }
  }
  void done() { armed_ = false; }

 private:
  Host& host_;
  Host::UndoMark mark_;
  bool armed_ = true;
};

}  // namespace

Outcome<std::u16string> replace_instances(Host& host, tag_t work_part, const ReplacedPart& replaced,
                                          const std::u16string& new_part_path,
                                          const std::u16string& instance_name,
                                          const std::u16string& undo_mark) {
  const std::u16string old_name = shown_file_name(replaced.part_file);
  const std::u16string new_name = shown_file_name(new_part_path);
  const std::u16string nothing = u"Morvex replaced nothing: ";
  if (host.ask_part_tag(new_part_path) == replaced.part) {
    return Failure(nothing + u"the download file's item is " + old_name + u" itself.");
  }
  std::optional<std::vector<WorkPartInstance>> instances =
      work_part_instances(host, work_part, replaced.part);
  if (!instances || instances->empty()) {
    return Failure(nothing + u"NX no longer tells where the instances of " + old_name +
                   u" in the work part stand.");
  }
  // Without a mark, a refusal half way could not be taken back.
  Host::UndoMark mark = 0;
  if (host.set_visible_undo_mark_with_id(undo_mark, mark) != 0) {
    return Failure(nothing + u"NX set no undo mark to take a failed replacement back to.");
  }
  TakeBack take_back(host, mark);
  for (WorkPartInstance& instance : *instances) {
    if (replace_one(host, work_part, instance, new_part_path, instance_name)) continue;
    return Failure(refusal_message(take_back.take_back(), old_name, new_name, undo_mark));
  }
  take_back.done();
  host.update_model();
  host.refresh_display();
  return u"Morvex replaced " + instances_text(instances->size()) + u" of " + old_name + u" with " +
         new_name + u".";
}

}  // namespace morvex
