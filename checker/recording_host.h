// The host as the checker runs the import's stages on it: it answers as a
// session with the work part in the chosen folder would, and records what
// it receives, each text as the host gets it after the conversion to the
// code page. A clone fails as the host's does when the template is missing
// or its copy's name is taken; the model update fails when the edits,
// tried on the template part (a part file the stand-in reads), make it
// fail.
#ifndef MORVEX_CHECKER_RECORDING_HOST_H
#define MORVEX_CHECKER_RECORDING_HOST_H

#include <optional>
#include <string>
#include <vector>

#include "checking_platform.h"
#include "edit_trial.h"
#include "host/host.h"
#include "null_host.h"
#include "platform/platform.h"

namespace morvex::checker {

// A text as the host receives it; nothing when the conversion failed and
// the host was handed a null pointer.
using Received = std::optional<std::u16string>;

struct ReceivedAttribute {
  Received title;
  bool integer = false;
  Received text;   // of a text attribute
  int number = 0;  // of an integer attribute
};

struct HostRecord {
  std::vector<Received> messages;
  std::vector<Received> edits;  // the expressions, in the order edited
  std::vector<ReceivedAttribute> attributes;
  // The edits tried on the template; nothing when it is not a part file
  // the stand-in reads. Its refusals are by edit, none for a null edit.
  std::optional<standin::EditTrial> trial;
  std::vector<std::size_t> trial_edit_of;  // the edit each tried one is
};

class RecordingHost final : public testing::NullHost {
 public:
  static constexpr tag_t kWorkPart = 1;
  static constexpr tag_t kNewPart = 2;
  static constexpr tag_t kRootOccurrence = 3;

  explicit RecordingHost(CheckingPlatform& platform) : platform_(platform) {}

  // Starts the record of the next file, whose work part lies in that file.
  void begin_file(const std::u16string& work_part_file);
  // The template as the stand-in reads it (null when it cannot).
  void use_template(const standin::TrialPart* template_part) { template_part_ = template_part; }
  const HostRecord& record() const { return record_; }

  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override;
  tag_t ask_work_part() override { return kWorkPart; }
  tag_t ask_root_part_occ(tag_t part) override;
  std::u16string ask_part_name(tag_t part) override;
  bool clone(const CloneRequest& request, CloneStep& step) override;
  OpenedPart part_open(const std::u16string&) override { return OpenedPart{0, kNewPart}; }
  int edit_expression(const std::u16string& expression) override;
  int update_session() override;
  void assign_text_attribute(tag_t, const char* title, const std::u16string& value) override;
  void assign_text_attribute(tag_t, const std::u16string& title,
                             const std::u16string& value) override;
  void assign_integer_attribute(tag_t, const char* title, int value) override;
  int point_construct(char*, PointDialogState&) override { return 1; }
  int add_part_to_assembly(tag_t, const std::u16string&, const std::u16string&, double[3],
                           double[6], int) override {
    return 1;
  }

 private:
  Received received(const std::u16string& text);
  bool is_file(const std::u16string& path);

  CheckingPlatform& platform_;
  std::u16string work_part_file_;
  const standin::TrialPart* template_part_ = nullptr;
  HostRecord record_;
  standin::EditTrier trier_;
};

}  // namespace morvex::checker

#endif
