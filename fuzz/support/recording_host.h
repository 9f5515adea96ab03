// A Host for the fuzz targets that answers from its fields and records
// what the stages tell the user and write onto parts; every other call does
// nothing and succeeds. Cheap enough to make
// once per input.
#ifndef MORVEX_FUZZ_SUPPORT_RECORDING_HOST_H
#define MORVEX_FUZZ_SUPPORT_RECORDING_HOST_H

#include <functional>
#include <string>
#include <vector>

#include "null_host.h"

namespace morvex::fuzz {

struct WrittenAttribute {
  std::u16string title;
  int type = 0;  // UF_ATTR_string or UF_ATTR_integer
  std::u16string text;
  int integer = 0;
};

class RecordingHost : public testing::NullHost {
 public:
  tag_t work_part = 0x100;
  tag_t root_occurrence = NULL_TAG;  // of every part
  std::u16string work_part_file;
  // Answers ask_part_tag; none given: no part of that name is loaded.
  std::function<tag_t(const std::u16string&)> part_tag_answer;
  int clone_failures = 0;
  // What the clone writes, called when it is performed.
  std::function<void()> clone_writes;

  std::vector<std::u16string> messages;
  std::vector<WrittenAttribute> attributes;
  std::vector<std::u16string> edited_expressions;

  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override { messages.push_back(text); }
  tag_t ask_work_part() override { return work_part; }
  tag_t ask_root_part_occ(tag_t) override { return root_occurrence; }
  std::u16string ask_component_part_file(tag_t) override { return work_part_file; }
  std::u16string ask_part_name(tag_t) override { return work_part_file; }
  tag_t ask_part_tag(const std::u16string& part_path) override;
  bool clone(const CloneRequest&, CloneStep& step) override {
    if (!step.before_directory()) return false;
    if (clone_writes) clone_writes();
    return clone_failures == 0;
  }
  OpenedPart part_open(const std::u16string&) override { return {0, 0x300}; }
  int edit_expression(const std::u16string& expression) override;
  int assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override;
  int assign_text_attribute(tag_t object, const std::u16string& title,
                            const std::u16string& value) override;
  int assign_integer_attribute(tag_t object, const char* title, int value) override;
  int point_construct(char*, PointDialogState& state) override;
};

}  // namespace morvex::fuzz

#endif
