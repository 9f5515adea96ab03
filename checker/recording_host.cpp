/*
 * Answers the import's stages with fixed handles and simple rules, and keeps what they send in one
 * HostRecord. begin_file has to come before use_template for each file, because it clears the
 * template along with the record. Edits are merely collected as they arrive; update_session then
 * tries them together on the template, and its answer decides whether the model update fails.
 */
#include "recording_host.h"

#include "common/text.h"
#include "platform/code_page_round_trip.h"

namespace morvex::checker {

void RecordingHost::begin_file(const std::u16string& work_part_file) {
  work_part_file_ = work_part_file;
  // The template is borrowed, so it must stay alive until the stages have run or another file
  // begins.
  template_part_ = nullptr;
  record_ = HostRecord{};
}

Received RecordingHost::received(const std::u16string& text) {
  return through_code_page(platform_, text);
}

bool RecordingHost::is_file(const std::u16string& path) {
  const std::uint32_t attributes = platform_.file_attributes(path);
  return attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) == 0;
}

void RecordingHost::message(const char* fixed_text) {
  // A fixed text is already in the code page and is just decoded, while the wide overload has to
  // make the round trip through it.
  record_.messages.push_back(platform_.from_ansi(fixed_text));
}

void RecordingHost::message(const std::u16string& text) {
  record_.messages.push_back(received(text));
}

tag_t RecordingHost::ask_root_part_occ(tag_t part) {
  // The new part counts as an assembly when its template is one; other parts, or a template that
  // could not be read, have no root occurrence.
  const bool assembly =
      part == kNewPart && template_part_ != nullptr && template_part_->is_assembly;
  return assembly ? kRootOccurrence : NULL_TAG;
}

std::u16string RecordingHost::ask_part_name(tag_t part) {
  return part == kWorkPart ? work_part_file_ : std::u16string();
}

bool RecordingHost::clone(const CloneRequest& request, CloneStep& step) {
  // A refusal by the step ends the clone before any name is formed or looked up.
  if (!step.before_directory()) return false;
  // The copy takes the template's file name with the rule's text before
  // the extension, in the directory given.
  std::u16string name = request.part_path.substr(request.part_path.rfind(u'\\') + 1);
  const std::size_t dot = name.rfind(u'.');
  // Template "base.prt" with suffix "_7" becomes "base_7.prt". A name without a dot is left
  // without the suffix.
  if (dot != std::u16string::npos) name.insert(dot, request.name_suffix);
  const std::u16string copy = request.directory + u"\\" + name;
  const bool cloned = is_file(request.part_path) && !is_file(copy);
  // The import finds the copy it would have: the platform shows it.
  if (cloned) platform_.show_clone_copy(copy);
  return cloned;
}

int RecordingHost::edit_expression(const std::u16string& expression) {
  record_.edits.push_back(received(expression));
  // Accepts each edit as it comes; refusals show later, in the trial.
  return 0;
}

int RecordingHost::update_session() {
  // With no readable template there is nothing to try the edits on, so the update counts as
  // successful and the record has no trial.
  if (template_part_ == nullptr) return 0;
  std::vector<std::string> tried;
  for (std::size_t k = 0; k < record_.edits.size(); ++k) {
    if (!record_.edits[k]) continue;  // the host refuses a null text
    tried.push_back(to_utf8(*record_.edits[k]));
    // Maps positions in the trial back to the recorded edits: with the second of three edits null,
    // the two tried ones map to 0 and 2.
    record_.trial_edit_of.push_back(k);
  }
  record_.trial = trier_.try_edits(*template_part_, tried);
  return record_.trial->update_errors.empty() ? 0 : 1;
}

void RecordingHost::assign_text_attribute(tag_t, const char* title, const std::u16string& value) {
  // The title is a fixed text in the code page and the value a wide one, so they are converted in
  // different ways.
  record_.attributes.push_back({platform_.from_ansi(title), false, received(value), 0});
}

void RecordingHost::assign_text_attribute(tag_t, const std::u16string& title,
                                          const std::u16string& value) {
  record_.attributes.push_back({received(title), false, received(value), 0});
}

void RecordingHost::assign_integer_attribute(tag_t, const char* title, int value) {
  record_.attributes.push_back({platform_.from_ansi(title), true, std::nullopt, value});
}

}  // namespace morvex::checker
