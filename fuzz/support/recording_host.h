// A Host for the fuzz targets that answers from its fields and records
// what the stages tell the user and write onto parts. Cheap enough to make
// once per input.
#ifndef MORVEX_FUZZ_SUPPORT_RECORDING_HOST_H
#define MORVEX_FUZZ_SUPPORT_RECORDING_HOST_H

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"

namespace morvex::fuzz {

struct WrittenAttribute {
  std::u16string title;
  int type = 0;  // UF_ATTR_string or UF_ATTR_integer
  std::u16string text;
  int integer = 0;
};

class RecordingHost : public Host {
 public:
  tag_t work_part = 0x100;
  tag_t root_occurrence = NULL_TAG;  // of every part
  std::u16string work_part_file;
  // Answers ask_part_tag; none given: no part of that name is loaded.
  std::function<tag_t(const std::u16string&)> part_tag_answer;
  int clone_failures = 0;

  std::vector<std::u16string> messages;
  std::vector<WrittenAttribute> attributes;
  std::vector<std::u16string> edited_expressions;

  int initialize() override { return 0; }
  void terminate() override {}
  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override { messages.push_back(text); }
  tag_t ask_work_part() override { return work_part; }
  tag_t ask_root_part_occ(tag_t) override { return root_occurrence; }
  std::u16string ask_component_part_file(tag_t) override { return work_part_file; }
  std::u16string ask_part_name(tag_t) override { return work_part_file; }
  tag_t ask_part_tag(const std::u16string& part_path) override;
  void clone_initialise(CloneOperationClass) override {}
  void clone_add_assembly(const std::u16string&) override {}
  void clone_set_def_action(CloneAction) override {}
  void clone_set_def_naming(CloneNaming) override {}
  int clone_set_name_rule(NameRuleType, const std::u16string&, const std::u16string&) override {
    return 0;
  }
  void clone_set_def_directory(const std::u16string&) override {}
  int clone_perform() override { return clone_failures; }
  void clone_terminate() override {}
  OpenedPart part_open(const std::u16string&) override { return {0, 0x300}; }
  int part_rename(tag_t, const std::u16string&) override { return 0; }
  int part_save() override { return 0; }
  int part_close(tag_t, CloseScope, CloseMode) override { return 0; }
  int set_display_part(tag_t) override { return 0; }
  int edit_expression(const std::u16string& expression) override;
  int update_session() override { return 0; }
  int update_all_features() override { return 0; }
  int update_model() override { return 0; }
  void refresh_display() override {}
  void assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override;
  void assign_text_attribute(tag_t object, const std::u16string& title,
                             const std::u16string& value) override;
  void assign_integer_attribute(tag_t object, const char* title, int value) override;
  int point_construct(char*, PointDialogState& state) override;
  int add_part_to_assembly(tag_t, const std::u16string&, const std::u16string&, double[3],
                           double[6], int) override {
    return 0;
  }
};

}  // namespace morvex::fuzz

#endif
