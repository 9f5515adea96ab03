/*
 * Forwards each host call to the wrapped inner_ and takes the measure of it on the way. Every
 * method here has one shape: it puts the inner call into a lambda, hands that to timed, and gives
 * back what the lambda returned. Arguments are captured by reference and passed on untouched, so
 * the caller sees the same results and the same filled-in structures as without the wrapper. A new
 * host call needs the same shape, or its time goes missing from the sum. The clone with its step
 * is handled in the class itself, because the step's time has to be taken out.
 */
#include "timing_host.h"

namespace morvex::bench {

int TimingHost::initialize() {
  return timed([&] { return inner_.initialize(); });
}

void TimingHost::terminate() {
  timed([&] { inner_.terminate(); });
}

// The narrow text goes on as a pointer to the inner overload that takes one, so no conversion is
// made here that would add to the measured time.
void TimingHost::message(const char* fixed_text) {
  timed([&] { inner_.message(fixed_text); });
}

void TimingHost::message(const std::u16string& text) {
  timed([&] { inner_.message(text); });
}

tag_t TimingHost::ask_work_part() {
  return timed([&] { return inner_.ask_work_part(); });
}

tag_t TimingHost::ask_root_part_occ(tag_t part) {
  return timed([&] { return inner_.ask_root_part_occ(part); });
}

// The lambda returns by value, so the caller owns the string and nothing refers back into the
// call.
std::u16string TimingHost::ask_component_part_file(tag_t occurrence) {
  return timed([&] { return inner_.ask_component_part_file(occurrence); });
}

std::u16string TimingHost::ask_part_name(tag_t part) {
  return timed([&] { return inner_.ask_part_name(part); });
}

tag_t TimingHost::ask_part_tag(const std::u16string& part_path) {
  return timed([&] { return inner_.ask_part_tag(part_path); });
}

void TimingHost::clone_initialise(int operation_class) {
  timed([&] { inner_.clone_initialise(operation_class); });
}

void TimingHost::clone_add_assembly(const std::u16string& part_path) {
  timed([&] { inner_.clone_add_assembly(part_path); });
}

void TimingHost::clone_set_def_action(int action) {
  timed([&] { inner_.clone_set_def_action(action); });
}

void TimingHost::clone_set_def_naming(int naming_technique) {
  timed([&] { inner_.clone_set_def_naming(naming_technique); });
}

// failures is captured by reference: the inner host works on the caller's own structure, which can
// then be handed on to the name rule and to the clone.
void TimingHost::clone_init_naming_failures(UF_CLONE_naming_failures_t& failures) {
  timed([&] { inner_.clone_init_naming_failures(failures); });
}

int TimingHost::clone_set_name_rule(int rule_type, const std::u16string& base_text,
                                    const std::u16string& new_text,
                                    UF_CLONE_naming_failures_t& failures) {
  return timed(
      [&] { return inner_.clone_set_name_rule(rule_type, base_text, new_text, failures); });
}

void TimingHost::clone_set_def_directory(const std::u16string& directory) {
  timed([&] { inner_.clone_set_def_directory(directory); });
}

int TimingHost::clone_perform(UF_CLONE_naming_failures_t& failures) {
  return timed([&] { return inner_.clone_perform(failures); });
}

void TimingHost::clone_terminate() {
  timed([&] { inner_.clone_terminate(); });
}

OpenedPart TimingHost::part_open(const std::u16string& part_path) {
  return timed([&] { return inner_.part_open(part_path); });
}

int TimingHost::part_rename(tag_t part, const std::u16string& new_path) {
  return timed([&] { return inner_.part_rename(part, new_path); });
}

int TimingHost::part_save() {
  return timed([&] { return inner_.part_save(); });
}

int TimingHost::part_close(tag_t part, int scope, int mode) {
  return timed([&] { return inner_.part_close(part, scope, mode); });
}

int TimingHost::set_display_part(tag_t part) {
  return timed([&] { return inner_.set_display_part(part); });
}

int TimingHost::edit_expression(const std::u16string& expression) {
  return timed([&] { return inner_.edit_expression(expression); });
}

int TimingHost::update_session() {
  return timed([&] { return inner_.update_session(); });
}

int TimingHost::update_all_features() {
  return timed([&] { return inner_.update_all_features(); });
}

int TimingHost::update_model() {
  return timed([&] { return inner_.update_model(); });
}

void TimingHost::refresh_display() {
  timed([&] { inner_.refresh_display(); });
}

void TimingHost::assign_text_attribute(tag_t object, const char* title,
                                       const std::u16string& value) {
  timed([&] { inner_.assign_text_attribute(object, title, value); });
}

void TimingHost::assign_text_attribute(tag_t object, const std::u16string& title,
                                       const std::u16string& value) {
  timed([&] { inner_.assign_text_attribute(object, title, value); });
}

void TimingHost::assign_integer_attribute(tag_t object, const char* title, int value) {
  timed([&] { inner_.assign_integer_attribute(object, title, value); });
}

// Both arguments are in-out for the inner host: cue is a writable buffer and state a reference,
// and neither is copied here.
int TimingHost::point_construct(char* cue, PointDialogState& state) {
  return timed([&] { return inner_.point_construct(cue, state); });
}

// The arrays arrive as plain pointers, so the inner host gets the caller's own three and six
// doubles. Their sizes are not checked by the language; the caller must supply that many.
int TimingHost::add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                                     const std::u16string& instance_name, double origin[3],
                                     double orientation[6], int layer) {
  return timed([&] {
    return inner_.add_part_to_assembly(parent, part_path, instance_name, origin, orientation,
                                       layer);
  });
}

}  // namespace morvex::bench
