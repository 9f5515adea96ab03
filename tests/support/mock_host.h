// A gmock Host for the stages' tests.
#ifndef MORVEX_TESTS_SUPPORT_MOCK_HOST_H
#define MORVEX_TESTS_SUPPORT_MOCK_HOST_H

#include <gmock/gmock.h>

#include "host/host.h"

namespace morvex::testing {

class MockHost : public Host {
 public:
  MOCK_METHOD(int, initialize, (), (override));
  MOCK_METHOD(void, terminate, (), (override));
  MOCK_METHOD(void, message, (const char* fixed_text), (override));
  MOCK_METHOD(void, message, (const std::u16string& text), (override));
  MOCK_METHOD(tag_t, ask_work_part, (), (override));
  MOCK_METHOD(tag_t, ask_root_part_occ, (tag_t part), (override));
  MOCK_METHOD(std::u16string, ask_component_part_file, (tag_t occurrence), (override));
  MOCK_METHOD(std::u16string, ask_part_name, (tag_t part), (override));
  MOCK_METHOD(tag_t, ask_part_tag, (const std::u16string& part_path), (override));
  MOCK_METHOD(void, clone_initialise, (CloneOperationClass operation_class), (override));
  MOCK_METHOD(void, clone_add_assembly, (const std::u16string& part_path), (override));
  MOCK_METHOD(void, clone_set_def_action, (CloneAction action), (override));
  MOCK_METHOD(void, clone_set_def_naming, (CloneNaming naming_technique), (override));
  MOCK_METHOD(int, clone_set_name_rule,
              (NameRuleType rule_type, const std::u16string& base_text,
               const std::u16string& new_text),
              (override));
  MOCK_METHOD(void, clone_set_def_directory, (const std::u16string& directory), (override));
  MOCK_METHOD(int, clone_perform, (), (override));
  MOCK_METHOD(void, clone_terminate, (), (override));
  MOCK_METHOD(OpenedPart, part_open, (const std::u16string& part_path), (override));
  MOCK_METHOD(int, part_rename, (tag_t part, const std::u16string& new_path), (override));
  MOCK_METHOD(int, part_save, (), (override));
  MOCK_METHOD(int, part_close, (tag_t part, CloseScope scope, CloseMode mode), (override));
  MOCK_METHOD(int, set_display_part, (tag_t part), (override));
  MOCK_METHOD(int, edit_expression, (const std::u16string& expression), (override));
  MOCK_METHOD(int, update_session, (), (override));
  MOCK_METHOD(int, update_all_features, (), (override));
  MOCK_METHOD(int, update_model, (), (override));
  MOCK_METHOD(void, refresh_display, (), (override));
  MOCK_METHOD(void, assign_text_attribute,
              (tag_t object, const char* title, const std::u16string& value), (override));
  MOCK_METHOD(void, assign_text_attribute,
              (tag_t object, const std::u16string& title, const std::u16string& value), (override));
  MOCK_METHOD(void, assign_integer_attribute, (tag_t object, const char* title, int value),
              (override));
  MOCK_METHOD(int, point_construct, (char* cue, PointDialogState& state), (override));
  MOCK_METHOD(void*, default_parent, (), (override));
  MOCK_METHOD(int, add_part_to_assembly,
              (tag_t parent, const std::u16string& part_path, const std::u16string& instance_name,
               double origin[3], double orientation[6], int layer),
              (override));
};

}  // namespace morvex::testing

#endif
