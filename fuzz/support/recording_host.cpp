/*
 * The recording calls append to the host's vectors in call order, and those that give a status
 * return 0, so a target can compare the whole record once a stage has run.
 */
#include "recording_host.h"

#include "common/text.h"

namespace morvex::fuzz {

void RecordingHost::message(const char* fixed_text) {
  // A null text still counts as one message, an empty one.
  messages.push_back(from_ascii(fixed_text == nullptr ? "" : fixed_text));
}

tag_t RecordingHost::ask_part_tag(const std::u16string& part_path) {
  // Calling an empty std::function would throw, hence the test first.
  return part_tag_answer ? part_tag_answer(part_path) : NULL_TAG;
}

int RecordingHost::edit_expression(const std::u16string& expression) {
  edited_expressions.push_back(expression);
  return 0;
}

int RecordingHost::assign_text_attribute(tag_t, const char* title, const std::u16string& value) {
  // The object's tag is dropped, so writes to different parts share one list.
  attributes.push_back({from_ascii(title == nullptr ? "" : title), UF_ATTR_string, value, 0});
  return 0;
}

int RecordingHost::assign_text_attribute(tag_t, const std::u16string& title,
                                         const std::u16string& value) {
  attributes.push_back({title, UF_ATTR_string, value, 0});
  return 0;
}

int RecordingHost::assign_integer_attribute(tag_t, const char* title, int value) {
  // The number goes in the last field and the text stays empty; type tells which one holds the
  // value.
  attributes.push_back({from_ascii(title == nullptr ? "" : title), UF_ATTR_integer, u"", value});
  return 0;
}

int RecordingHost::point_construct(char*, PointDialogState& state) {
  state.response = 3;  // the dialog was ended
  return 0;
}

}  // namespace morvex::fuzz
