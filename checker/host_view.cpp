#include "host_view.h"

#include "common/text.h"
#include "standin_control.h"

namespace morvex::checker {

std::u16string in_real_folder(std::u16string text, const std::u16string& scratch,
                              const std::u16string& real) {
  // An empty scratch would match at every place, and the loop would never end.
  if (scratch.empty()) return text;
  // The search goes on behind the text put in, so a real path that contains the scratch one is not
  // replaced again: with "/t" and "/t/x", "/t/a" becomes "/t/x/a" and stays so.
  for (std::size_t at = text.find(scratch); at != std::u16string::npos;
       at = text.find(scratch, at + real.size())) {
    text.replace(at, scratch.size(), real);
  }
  return text;
}

HostViewBuilder::HostViewBuilder(std::u16string scratch, std::u16string real, Edited edited)
    : scratch_(std::move(scratch)), real_(std::move(real)), edited_(std::move(edited)) {}

Received HostViewBuilder::shown(const Received& text) const {
  if (!text) return std::nullopt;
  return in_real_folder(*text, scratch_, real_);
}

void HostViewBuilder::message_shown(const Received& text) { view_.messages.push_back(shown(text)); }

void HostViewBuilder::template_cloned(const Received& template_path) {
  // The first clone's path is kept, unlike a rename, where the last one wins.
  if (!view_.template_path) view_.template_path = shown(template_path);
}

void HostViewBuilder::expression_edited(std::size_t place, const Received& expression, int answer) {
  Received sent = shown(expression);
  if (answer != 0 && sent) {
    std::u16string error = decode_utf8(standin::last_call_refusal().error);
    // Edits at places 2, 5 and 9 refused alike give one entry with place 2, count 3 and more {5,
    // 9}. The count goes on rising once more is full.
    const auto [kept, fresh] = refusals_.try_emplace({answer, error}, view_.refused_edits.size());
    if (fresh) {
      view_.refused_edits.push_back({place, answer, std::move(error)});
    } else {
      RefusedEdit& alike = view_.refused_edits[kept->second];
      ++alike.count;
      if (alike.more.size() < kMoreRefusedEditsKept) alike.more.push_back(place);
    }
  }
  // Refused edits and null texts are handed on too, after the refusal is noted, since sent is
  // moved from here.
  if (edited_) edited_(place, std::move(sent));
}

void HostViewBuilder::session_updated(int answer) {
  if (answer == 0) return;
  for (const std::string& error : standin::last_call_refusal().errors) {
    view_.update_errors.push_back(decode_utf8(error));
  }
}

void HostViewBuilder::attribute_assigned(const AssignedAttribute& assigned, int answer) {
  ReceivedAttribute attribute;
  attribute.title = shown(assigned.title);
  attribute.integer = assigned.integer;
  if (attribute.integer) {
    attribute.number = assigned.number;
  } else {
    attribute.text = shown(assigned.text);
  }
  if (answer != 0) attribute.refused = decode_utf8(standin::last_call_refusal().error);
  view_.attributes.push_back(std::move(attribute));
}

void HostViewBuilder::part_renamed(const Received& new_path) {
  view_.new_part_path = shown(new_path);
}

// A later save that fails does not take back an earlier success.
void HostViewBuilder::part_saved(int answer) {
  if (answer == 0) view_.saved = true;
}

// Has to write the same fields in the same order and widths as read() takes them, as nothing in
// the record marks where a field begins. So number is written for a text attribute as well.
void ScratchRecord<ReceivedAttribute>::write(std::FILE* file, const ReceivedAttribute& attribute) {
  scratch_write_text(file, attribute.title);
  const std::uint8_t integer = attribute.integer ? 1 : 0;
  scratch_write(file, &integer, sizeof integer);
  scratch_write_text(file, attribute.text);
  scratch_write(file, &attribute.number, sizeof attribute.number);
  scratch_write_text(file, attribute.refused);
}

void ScratchRecord<ReceivedAttribute>::read(std::FILE* file, ReceivedAttribute& attribute) {
  scratch_read_text(file, attribute.title);
  std::uint8_t integer = 0;
  scratch_read(file, &integer, sizeof integer);
  attribute.integer = integer != 0;
  scratch_read_text(file, attribute.text);
  scratch_read(file, &attribute.number, sizeof attribute.number);
  scratch_read_text(file, attribute.refused);
}

}  // namespace morvex::checker
