// A Host that takes every call and does nothing: each answers success (0),
// no tag, no text, no failure; the orientation and selection dialogs
// answer Cancel. A host
// that answers only a few calls (a double, the checker's collector of
// attribute titles) derives from it.
#ifndef MORVEX_HOST_NULL_HOST_H
#define MORVEX_HOST_NULL_HOST_H

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace morvex {

class NullHost : public Host {
 public:
  int initialize() override { return 0; }
  void terminate() override {}
  void message(const char*) override {}
  void message(const std::u16string&) override {}
  tag_t ask_work_part() override { return NULL_TAG; }
  tag_t ask_root_part_occ(tag_t) override { return NULL_TAG; }
  std::u16string ask_component_part_file(tag_t) override { return {}; }
  std::vector<tag_t> ask_part_occ_children(tag_t) override { return {}; }
  tag_t ask_prototype_of_occ(tag_t) override { return NULL_TAG; }
  std::u16string ask_part_name(tag_t) override { return {}; }
  tag_t ask_part_tag(const std::u16string&) override { return NULL_TAG; }
  // Runs the step where a clone would, and answers a clone that worked
  // unless the step refused it.
  bool clone(const CloneRequest&, CloneStep& step) override { return step.before_directory(); }
  OpenedPart part_open(const std::u16string&) override { return {}; }
  int part_rename(tag_t, const std::u16string&) override { return 0; }
  int part_save() override { return 0; }
  int part_close(tag_t, CloseScope, CloseMode) override { return 0; }
  int set_display_part(tag_t) override { return 0; }
  tag_t ask_display_part() override { return NULL_TAG; }
  int set_work_part(tag_t) override { return 0; }
  // The point as it was given, as between the coordinate systems of a work
  // part that is displayed.
  int map_point(int, const double point[3], int, double mapped[3]) override {
    for (int i = 0; i < 3; ++i) mapped[i] = point[i];
    return 0;
  }
  int edit_expression(const std::u16string&) override { return 0; }
  int update_session() override { return 0; }
  int update_all_features() override { return 0; }
  int update_model() override { return 0; }
  void refresh_display() override {}
  int assign_text_attribute(tag_t, const char*, const std::u16string&) override { return 0; }
  int assign_text_attribute(tag_t, const std::u16string&, const std::u16string&) override {
    return 0;
  }
  int assign_integer_attribute(tag_t, const char*, int) override { return 0; }
  std::optional<std::u16string> read_text_attribute(tag_t, const char*) override { return {}; }
  std::optional<std::u16string> read_text_attribute(tag_t, const std::u16string&) override {
    return {};
  }
  int ask_num_parts() override { return 0; }
  tag_t ask_nth_part(int) override { return NULL_TAG; }
  int set_visible_undo_mark(const std::u16string&) override { return 0; }
  int point_construct(char*, PointDialogState&) override { return 0; }
  // Cancel, so that an orientation dialog nobody answers ends the picking.
  int specify_csys(char*, CsysDialogState&) override { return MORVEX_CSYS_CANCEL; }
  void* default_parent() override { return nullptr; }
  int add_part_to_assembly(tag_t, const std::u16string&, const std::u16string&, double[3],
                           double[6], int) override {
    return 0;
  }
  // A selection that nobody answers is cancelled.
  Selection select_object(char*, char*) override { return {}; }
  std::optional<ComponentData> ask_component_data(tag_t) override { return {}; }
  std::optional<int> ask_layer(tag_t) override { return {}; }
  int remove_component(tag_t) override { return 0; }
  int add_component(tag_t, const std::u16string&, const std::u16string&, const std::u16string&,
                    double[3], double[6], int) override {
    return 0;
  }
  int set_visible_undo_mark_with_id(const std::u16string&, UndoMark& mark_id) override {
    mark_id = 0;
    return 0;
  }
  int undo_to_mark(UndoMark) override { return 0; }
};

}  // namespace morvex

#endif
