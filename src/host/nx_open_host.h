// The Host over the raw NX Open calls of nx_open.h, made through a table
// filled when the invocation started.
#ifndef MORVEX_HOST_NX_OPEN_HOST_H
#define MORVEX_HOST_NX_OPEN_HOST_H

#include "host/host.h"
#include "host/nx_open_calls.h"
#include "platform/platform.h"

namespace morvex {

class NxOpenHost final : public Host {
 public:
  // calls: every entry filled; they must outlive this. platform gives the
  // code-page conversion.
  NxOpenHost(const NxOpenCalls& calls, Platform& platform) : calls_(calls), platform_(platform) {}

  int initialize() override;
  void terminate() override;
  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override;
  tag_t ask_work_part() override;
  tag_t ask_root_part_occ(tag_t part) override;
  std::u16string ask_component_part_file(tag_t occurrence) override;
  std::u16string ask_part_name(tag_t part) override;
  tag_t ask_part_tag(const std::u16string& part_path) override;
  bool clone(const CloneRequest& request, CloneStep& step) override;
  OpenedPart part_open(const std::u16string& part_path) override;
  int part_rename(tag_t part, const std::u16string& new_path) override;
  int part_save() override;
  int part_close(tag_t part, CloseScope scope, CloseMode mode) override;
  int set_display_part(tag_t part) override;
  int edit_expression(const std::u16string& expression) override;
  int update_session() override;
  int update_all_features() override;
  int update_model() override;
  void refresh_display() override;
  void assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override;
  void assign_text_attribute(tag_t object, const std::u16string& title,
                             const std::u16string& value) override;
  void assign_integer_attribute(tag_t object, const char* title, int value) override;
  int point_construct(char* cue, PointDialogState& state) override;
  void* default_parent() override;
  int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                           const std::u16string& instance_name, double origin[3],
                           double orientation[6], int layer) override;

 private:
  const NxOpenCalls& calls_;
  Platform& platform_;
};

}  // namespace morvex

#endif
