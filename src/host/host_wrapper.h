// A Host that hands every call to another one, so that a host made of
// another (a double, the checker's) overrides only the calls it changes.
// Every forwarded call runs between entering_call and leaving_call (also
// when the call throws), for a host that watches all of them alike, such
// as one that times them.
#ifndef MORVEX_HOST_HOST_WRAPPER_H
#define MORVEX_HOST_HOST_WRAPPER_H

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace morvex {

// Passes each Host operation through one private template, so that a derived class can replace
// single operations or watch them all. An override wraps the matching call on the target in a
// lambda and gives it to forward, which runs the entering hook, the call and the leaving hook,
// then hands the target's answer back unchanged. The only state is the reference to the target, so
// parts, marks and the session stay the target's own. As the target is itself a Host, wrappers can
// be stacked, the outer one's hooks enclosing the inner one's.
class HostWrapper : public Host {
 public:
  // target must outlive the wrapper.
  explicit HostWrapper(Host& target) : target_(target) {}

  // A call made through this reference goes straight to the wrapped host and skips both hooks,
  // whereas calling the HostWrapper version of an operation from an override runs them.
  Host& target() const { return target_; }

 protected:
  // Around every forwarded call; nothing by default.
  virtual void entering_call() {}
  // Runs from a destructor, which is implicitly noexcept, so an override that lets an exception
  // out ends the process through std::terminate, even when the forwarded call itself succeeded.
  virtual void leaving_call() {}

 private:
  // Makes the call between entering_call and leaving_call. (Defined before
  // the calls that use it, as its return type is deduced.)
  template <typename Call>
  auto forward(Call&& call) {
    struct Leaving {
      HostWrapper& wrapper;
      ~Leaving() { wrapper.leaving_call(); }
    };
    // Comes before the guard exists: if entering_call throws, the target is not called and
    // leaving_call does not run, so an override must undo its own half-done work.
    entering_call();
    // The guard needs a name. An unnamed temporary would be destroyed at the end of this
    // statement, and leaving_call would run before the call instead of after it.
    Leaving leaving{*this};
    // The result is built before the guard is destroyed, so leaving_call runs once the answer is
    // ready but before the caller has it. The same line serves calls that return void.
    return call();
  }

 public:
  // The hooks also surround this call and terminate, so entering_call can run before the session
  // is open and leaving_call after it has closed or failed to open. A hook that makes host calls
  // of its own must allow for that.
  int initialize() override {
    return forward([&] { return target_.initialize(); });
  }
  void terminate() override {
    forward([&] { target_.terminate(); });
  }
  void message(const char* fixed_text) override {
    forward([&] { target_.message(fixed_text); });
  }
  void message(const std::u16string& text) override {
    forward([&] { target_.message(text); });
  }
  tag_t ask_work_part() override {
    return forward([&] { return target_.ask_work_part(); });
  }
  tag_t ask_root_part_occ(tag_t part) override {
    return forward([&] { return target_.ask_root_part_occ(part); });
  }
  std::u16string ask_component_part_file(tag_t occurrence) override {
    return forward([&] { return target_.ask_component_part_file(occurrence); });
  }
  std::vector<tag_t> ask_part_occ_children(tag_t occurrence) override {
    return forward([&] { return target_.ask_part_occ_children(occurrence); });
  }
  tag_t ask_prototype_of_occ(tag_t occurrence) override {
    return forward([&] { return target_.ask_prototype_of_occ(occurrence); });
  }
  std::u16string ask_part_name(tag_t part) override {
    return forward([&] { return target_.ask_part_name(part); });
  }
  tag_t ask_part_tag(const std::u16string& part_path) override {
    return forward([&] { return target_.ask_part_tag(part_path); });
  }
  // The step's before_directory runs inside this one forwarded call. If the step calls the host
  // through this same wrapper, the hooks nest: entering, entering, leaving, leaving. A timer with
  // a single start value would lose the outer start.
  bool clone(const CloneRequest& request, CloneStep& step) override {
    return forward([&] { return target_.clone(request, step); });
  }
  OpenedPart part_open(const std::u16string& part_path) override {
    return forward([&] { return target_.part_open(part_path); });
  }
  int part_rename(tag_t part, const std::u16string& new_path) override {
    return forward([&] { return target_.part_rename(part, new_path); });
  }
  int part_save() override {
    return forward([&] { return target_.part_save(); });
  }
  int part_close(tag_t part, CloseScope scope, CloseMode mode) override {
    return forward([&] { return target_.part_close(part, scope, mode); });
  }
  int set_display_part(tag_t part) override {
    return forward([&] { return target_.set_display_part(part); });
  }
  tag_t ask_display_part() override {
    return forward([&] { return target_.ask_display_part(); });
  }
  int set_work_part(tag_t part) override {
    return forward([&] { return target_.set_work_part(part); });
  }
  int map_point(int from, const double point[3], int to, double mapped[3]) override {
    return forward([&] { return target_.map_point(from, point, to, mapped); });
  }
  int edit_expression(const std::u16string& expression) override {
    return forward([&] { return target_.edit_expression(expression); });
  }
  int update_session() override {
    return forward([&] { return target_.update_session(); });
  }
  int update_all_features() override {
    return forward([&] { return target_.update_all_features(); });
  }
  int update_model() override {
    return forward([&] { return target_.update_model(); });
  }
  void refresh_display() override {
    forward([&] { target_.refresh_display(); });
  }
  int assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override {
    return forward([&] { return target_.assign_text_attribute(object, title, value); });
  }
  int assign_text_attribute(tag_t object, const std::u16string& title,
                            const std::u16string& value) override {
    return forward([&] { return target_.assign_text_attribute(object, title, value); });
  }
  int assign_integer_attribute(tag_t object, const char* title, int value) override {
    return forward([&] { return target_.assign_integer_attribute(object, title, value); });
  }
  std::optional<std::u16string> read_text_attribute(tag_t object, const char* title) override {
    return forward([&] { return target_.read_text_attribute(object, title); });
  }
  std::optional<std::u16string> read_text_attribute(tag_t object,
                                                    const std::u16string& title) override {
    return forward([&] { return target_.read_text_attribute(object, title); });
  }
  // Forwarded although Host has a default body, because that default reports refused as false
  // whatever happened. An override of read_text_attribute alone does not affect this read, which
  // goes directly to the target; change both to keep them consistent.
  TextAttributeRead read_text_attribute_as_answered(tag_t object, const char* title) override {
    return forward([&] { return target_.read_text_attribute_as_answered(object, title); });
  }
  int ask_num_parts() override {
    return forward([&] { return target_.ask_num_parts(); });
  }
  tag_t ask_nth_part(int n) override {
    return forward([&] { return target_.ask_nth_part(n); });
  }
  int set_visible_undo_mark(const std::u16string& name) override {
    return forward([&] { return target_.set_visible_undo_mark(name); });
  }
  // The dialog runs inside the call, so a timing hook also counts the time the user takes to
  // answer.
  int point_construct(char* cue, PointDialogState& state) override {
    return forward([&] { return target_.point_construct(cue, state); });
  }
  int specify_csys(char* title, CsysDialogState& state) override {
    return forward([&] { return target_.specify_csys(title, state); });
  }
  void* default_parent() override {
    return forward([&] { return target_.default_parent(); });
  }
  int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                           const std::u16string& instance_name, double origin[3],
                           double orientation[6], int layer) override {
    return forward([&] {
      return target_.add_part_to_assembly(parent, part_path, instance_name, origin, orientation,
                                          layer);
    });
  }
  Selection select_object(char* message, char* title) override {
    return forward([&] { return target_.select_object(message, title); });
  }
  std::optional<ComponentData> ask_component_data(tag_t occurrence) override {
    return forward([&] { return target_.ask_component_data(occurrence); });
  }
  std::optional<int> ask_layer(tag_t object) override {
    return forward([&] { return target_.ask_layer(object); });
  }
  // One pair of hooks surrounds the whole operation, though the Host describes it as two NX calls;
  // the hooks count Host operations, not NX calls.
  int remove_component(tag_t occurrence) override {
    return forward([&] { return target_.remove_component(occurrence); });
  }
  int add_component(tag_t parent, const std::u16string& part_path,
                    const std::u16string& reference_set, const std::u16string& instance_name,
                    double origin[3], double orientation[6], int layer) override {
    return forward([&] {
      return target_.add_component(parent, part_path, reference_set, instance_name, origin,
                                   orientation, layer);
    });
  }
  // The target writes the id directly into the caller's variable, and undo_to_mark hands it back
  // to that same target.
  int set_visible_undo_mark_with_id(const std::u16string& name, UndoMark& mark_id) override {
    return forward([&] { return target_.set_visible_undo_mark_with_id(name, mark_id); });
  }
  int undo_to_mark(UndoMark mark_id) override {
    return forward([&] { return target_.undo_to_mark(mark_id); });
  }

 private:
  // Not owned. Being a reference, it cannot be pointed at another host later, and it leaves the
  // wrapper without copy assignment.
  Host& target_;
};

}  // namespace morvex

#endif
