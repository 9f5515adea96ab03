// A gmock Host for the stages' tests. It mocks every call of Host as it
// stands; a call added later answers as NullHost's until a test needs it
// mocked.
#ifndef MORVEX_TESTS_SUPPORT_MOCK_HOST_H
#define MORVEX_TESTS_SUPPORT_MOCK_HOST_H

#include <gmock/gmock.h>

#include "host/host.h"
#include "null_host.h"

namespace morvex::testing {

// Mocked calls do not reach NullHost by themselves: without an action, gmock answers 0, false, an
// empty string or vector, or nullopt, and void calls do nothing. The constructor sets other
// defaults for clone and map_point alone.
class MockHost : public NullHost {
 public:
  // Out of line, in mock_host.cpp: the destructor is the class's first
  // virtual function defined elsewhere, so its table and every mocked call
  // are compiled once there rather than again in each test file.
  MockHost();
  ~MockHost() override;

  // The override in each entry makes the compiler reject it once its signature no longer matches
  // the base class.
  MOCK_METHOD(int, initialize, (), (override));
  MOCK_METHOD(void, terminate, (), (override));
  // The two message overloads take one argument each, so a bare wildcard is ambiguous and an
  // expectation needs a typed matcher. For this one, text is compared with StrEq, since plain
  // equality compares pointers.
  MOCK_METHOD(void, message, (const char* fixed_text), (override));
  MOCK_METHOD(void, message, (const std::u16string& text), (override));
  MOCK_METHOD(tag_t, ask_work_part, (), (override));
  MOCK_METHOD(tag_t, ask_root_part_occ, (tag_t part), (override));
  MOCK_METHOD(std::u16string, ask_component_part_file, (tag_t occurrence), (override));
  MOCK_METHOD(std::vector<tag_t>, ask_part_occ_children, (tag_t occurrence), (override));
  MOCK_METHOD(tag_t, ask_prototype_of_occ, (tag_t occurrence), (override));
  MOCK_METHOD(std::u16string, ask_part_name, (tag_t part), (override));
  MOCK_METHOD(tag_t, ask_part_tag, (const std::u16string& part_path), (override));
  // An action set by a test replaces the constructor's default, so the step then runs only if that
  // action calls it.
  MOCK_METHOD(bool, clone, (const CloneRequest& request, CloneStep& step), (override));
  MOCK_METHOD(OpenedPart, part_open, (const std::u16string& part_path), (override));
  MOCK_METHOD(int, part_rename, (tag_t part, const std::u16string& new_path), (override));
  MOCK_METHOD(int, part_save, (), (override));
  MOCK_METHOD(int, part_close, (tag_t part, CloseScope scope, CloseMode mode), (override));
  MOCK_METHOD(int, set_display_part, (tag_t part), (override));
  MOCK_METHOD(tag_t, ask_display_part, (), (override));
  // Nothing links the setters to the queries: after this call ask_work_part still answers whatever
  // was scripted for it.
  MOCK_METHOD(int, set_work_part, (tag_t part), (override));
  // Both arrays arrive as plain pointers. A test's own action must write the three numbers of
  // mapped itself, because returning 0 leaves them untouched.
  MOCK_METHOD(int, map_point, (int from, const double point[3], int to, double mapped[3]),
              (override));
  MOCK_METHOD(int, edit_expression, (const std::u16string& expression), (override));
  MOCK_METHOD(int, update_session, (), (override));
  MOCK_METHOD(int, update_all_features, (), (override));
  MOCK_METHOD(int, update_model, (), (override));
  MOCK_METHOD(void, refresh_display, (), (override));
  MOCK_METHOD(int, assign_text_attribute,
              (tag_t object, const char* title, const std::u16string& value), (override));
  // Differs from the overload above only in the title's type, so the title matcher must name that
  // type.
  MOCK_METHOD(int, assign_text_attribute,
              (tag_t object, const std::u16string& title, const std::u16string& value), (override));
  MOCK_METHOD(int, assign_integer_attribute, (tag_t object, const char* title, int value),
              (override));
  MOCK_METHOD(std::optional<std::u16string>, read_text_attribute, (tag_t object, const char* title),
              (override));
  MOCK_METHOD(std::optional<std::u16string>, read_text_attribute,
              (tag_t object, const std::u16string& title), (override));
  MOCK_METHOD(int, ask_num_parts, (), (override));
  MOCK_METHOD(tag_t, ask_nth_part, (int n), (override));
  MOCK_METHOD(int, set_visible_undo_mark, (const std::u16string& name), (override));
  // Answers through state as well as the return value; unscripted it returns 0 and leaves state as
  // the caller set it. specify_csys does the same.
  MOCK_METHOD(int, point_construct, (char* cue, PointDialogState& state), (override));
  MOCK_METHOD(int, specify_csys, (char* title, CsysDialogState& state), (override));
  MOCK_METHOD(void*, default_parent, (), (override));
  MOCK_METHOD(int, add_part_to_assembly,
              (tag_t parent, const std::u16string& part_path, const std::u16string& instance_name,
               double origin[3], double orientation[6], int layer),
              (override));
  MOCK_METHOD(Selection, select_object, (char* message, char* title), (override));
  MOCK_METHOD(std::optional<ComponentData>, ask_component_data, (tag_t occurrence), (override));
  MOCK_METHOD(std::optional<int>, ask_layer, (tag_t object), (override));
  MOCK_METHOD(int, remove_component, (tag_t occurrence), (override));
  // The reference set comes before the instance name, so later arguments sit one place further
  // than in add_part_to_assembly: origin is argument 4 here, counted from 0, and 3 there.
  MOCK_METHOD(int, add_component,
              (tag_t parent, const std::u16string& part_path, const std::u16string& reference_set,
               const std::u16string& instance_name, double origin[3], double orientation[6],
               int layer),
              (override));
  // Unscripted, this returns 0 without writing mark_id, so a test that expects a particular mark
  // in undo_to_mark must set it here by reference.
  MOCK_METHOD(int, set_visible_undo_mark_with_id, (const std::u16string& name, UndoMark& mark_id),
              (override));
  MOCK_METHOD(int, undo_to_mark, (UndoMark mark_id), (override));
};

}  // namespace morvex::testing

#endif
