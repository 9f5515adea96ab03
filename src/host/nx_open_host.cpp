/*
 * Carries out the Host interface by calling NX Open through a table of function pointers, so that
 * callers work with UTF-16 text, vectors and optionals instead of the host's C buffers and
 * records. A typical method converts its text to the code page, hands the host zeroed storage for
 * the output and turns the answer back into the caller's types. What the host allocates is
 * released by small scope guards, which call through the same table and so must not outlive it.
 * The methods keep no results between calls, so the order of session, part and undo operations
 * rests with the caller. Cloning is the exception: one method runs its whole sequence from start
 * to end.
 */
#include "host/nx_open_host.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "common/text.h"
#include "host/narrow_text.h"
#include "host/observed_nx_open_calls.h"

namespace morvex {
namespace {

// The host's load-status record: two one-byte truth values before the count,
// and the fields released after each call where the host puts them.
static_assert(sizeof(logical) == 1, "a truth value of the host is one byte");
// The two one-byte values end at 2 and the int is aligned to 4, so two padding bytes are expected.
// A packing setting that removed them would shift the fields against what the host writes.
static_assert(offsetof(UF_PART_load_status_t, n_parts) == 4, "count after the truth values");
static_assert(offsetof(UF_PART_load_status_t, file_names) == 8, "file names at 8");
// That is 16 with 8-byte pointers and 12 with 4-byte ones.
static_assert(offsetof(UF_PART_load_status_t, statuses) == 8 + sizeof(char**),
              "status codes after the file names");

// The undo mark's visibility is an enumeration of four bytes; the attribute
// value record a type code and, at 8, its 8-byte value.
static_assert(sizeof(UF_UNDO_user_visibility_t) == 4, "the visibility takes four bytes");
// The record is passed by value, so its size is part of the calling convention: 4 bytes of type, 4
// of padding and 8 of value.
static_assert(sizeof(UF_ATTR_value_t) == 16, "a type code and an 8-byte value");
// The double in the union brings the alignment to 8. A platform that aligns a double in a record
// to 4 would put the value at 4 and stops the build here.
static_assert(offsetof(UF_ATTR_value_t, value) == 8, "the value at 8");

// The part file name's buffer: the host's size for a full file path, and never
// less than 256 bytes.
constexpr std::size_t kPartNameBufferSize = MAX_FSPEC_BUFSIZE > 256 ? MAX_FSPEC_BUFSIZE : 256;

// Frees the arrays of a load-status record when it goes out of scope: right
// after the call that filled it.
class LoadStatus {
 public:
  explicit LoadStatus(const ObservedNxOpenCalls& calls) : calls_(calls) {
    // A call that fails before it fills the record then leaves a count of 0 and null pointers for
    // the destructor, not stray values.
    std::memset(&record_, 0, sizeof record_);
  }
  // The names go back as a string array with their count, the status codes as one plain block.
  // Both releases are made whatever the call answered.
  ~LoadStatus() {
    calls_.UF_free_string_array(record_.n_parts, record_.file_names);
    calls_.UF_free(record_.statuses);
  }
  // A copy would release the same arrays a second time.
  LoadStatus(const LoadStatus&) = delete;
  LoadStatus& operator=(const LoadStatus&) = delete;
  UF_PART_load_status_t* get() { return &record_; }

 private:
  const ObservedNxOpenCalls& calls_;
  UF_PART_load_status_t record_;
};

// An array the host allocated, released with UF_free when it goes out of
// scope.
class HostArray {
 public:
  // Takes over the array: the caller must not free it as well. Null is accepted and releases
  // nothing.
  HostArray(const ObservedNxOpenCalls& calls, void* data) : calls_(calls), data_(data) {}
  ~HostArray() {
    if (data_ != nullptr) calls_.UF_free(data_);
  }
  HostArray(const HostArray&) = delete;
  HostArray& operator=(const HostArray&) = delete;

 private:
  const ObservedNxOpenCalls& calls_;
  void* data_;
};

// Reads the failure count and releases the arrays that came with it, so the caller gets a number
// and owes the host nothing. With a count of 2, both name arrays are freed as two strings each,
// then the codes, and 2 is returned; with 0 or less nothing is freed. The count stays in the
// record while the pointers become null, so a record that is used again has to be reset first, as
// clone does.
int failure_count_after(const ObservedNxOpenCalls& calls, UF_CLONE_naming_failures_t& failures) {
  const int count = failures.n_failures;
  if (count > 0) {
    calls.UF_free_string_array(count, failures.input_names);
    calls.UF_free_string_array(count, failures.output_names);
    calls.UF_free(failures.statuses);
    failures.input_names = nullptr;
    failures.output_names = nullptr;
    failures.statuses = nullptr;
  }
  return count;
}

// Holds the platform by reference, so the platform must outlive this object.
class NxOpenHost final : public Host {
 public:
  NxOpenHost(const NxOpenCalls& calls, Platform& platform, HostCallObserver* observer)
      : calls_(calls, observer), platform_(platform) {}

  int initialize() override;
  void terminate() override;
  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override;
  tag_t ask_work_part() override;
  tag_t ask_root_part_occ(tag_t part) override;
  std::u16string ask_component_part_file(tag_t occurrence) override;
  std::vector<tag_t> ask_part_occ_children(tag_t occurrence) override;
  tag_t ask_prototype_of_occ(tag_t occurrence) override;
  std::u16string ask_part_name(tag_t part) override;
  tag_t ask_part_tag(const std::u16string& part_path) override;
  bool clone(const CloneRequest& request, CloneStep& step) override;
  OpenedPart part_open(const std::u16string& part_path) override;
  int part_rename(tag_t part, const std::u16string& new_path) override;
  int part_save() override;
  int part_close(tag_t part, CloseScope scope, CloseMode mode) override;
  int set_display_part(tag_t part) override;
  tag_t ask_display_part() override;
  int set_work_part(tag_t part) override;
  int map_point(int from, const double point[3], int to, double mapped[3]) override;
  int edit_expression(const std::u16string& expression) override;
  int update_session() override;
  int update_all_features() override;
  int update_model() override;
  void refresh_display() override;
  int assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override;
  int assign_text_attribute(tag_t object, const std::u16string& title,
                            const std::u16string& value) override;
  int assign_integer_attribute(tag_t object, const char* title, int value) override;
  std::optional<std::u16string> read_text_attribute(tag_t object, const char* title) override;
  std::optional<std::u16string> read_text_attribute(tag_t object,
                                                    const std::u16string& title) override;
  TextAttributeRead read_text_attribute_as_answered(tag_t object, const char* title) override;
  int ask_num_parts() override;
  tag_t ask_nth_part(int n) override;
  int set_visible_undo_mark(const std::u16string& name) override;
  int point_construct(char* cue, PointDialogState& state) override;
  int specify_csys(char* title, CsysDialogState& state) override;
  void* default_parent() override;
  int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                           const std::u16string& instance_name, double origin[3],
                           double orientation[6], int layer) override;
  Selection select_object(char* message, char* title) override;
  std::optional<ComponentData> ask_component_data(tag_t occurrence) override;
  std::optional<int> ask_layer(tag_t object) override;
  int remove_component(tag_t occurrence) override;
  int add_component(tag_t parent, const std::u16string& part_path,
                    const std::u16string& reference_set, const std::u16string& instance_name,
                    double origin[3], double orientation[6], int layer) override;
  int set_visible_undo_mark_with_id(const std::u16string& name,
                                    UF_UNDO_mark_id_t& mark_id) override;
  int undo_to_mark(UF_UNDO_mark_id_t mark_id) override;

 private:
  // The scope guards refer to this member, which is why they live as locals inside the methods and
  // are not handed out.
  const ObservedNxOpenCalls calls_;
  Platform& platform_;
};

}  // namespace

// The class is local to this source, so this is how other code obtains one. Starting the session
// is a separate step, made through initialize.
std::unique_ptr<Host> make_nx_open_host(const NxOpenCalls& calls, Platform& platform,
                                        HostCallObserver* observer) {
  return std::make_unique<NxOpenHost>(calls, platform, observer);
}

int NxOpenHost::initialize() { return calls_.UF_initialize(); }

void NxOpenHost::terminate() { calls_.UF_terminate(); }

// The text goes to the host without conversion, so it has to be in the code page already, as plain
// ASCII is.
void NxOpenHost::message(const char* fixed_text) { calls_.uc1601(fixed_text, 1); }

void NxOpenHost::message(const std::u16string& text) {
  // The designer sees every message: where the code page cannot convert at
  // all, its ASCII and "?" for the rest.
  std::optional<std::string> narrow = platform_.to_ansi(text);
  if (!narrow) narrow = ascii_or_default_character(text);
  calls_.uc1601(narrow->c_str(), 1);
}

tag_t NxOpenHost::ask_work_part() { return calls_.UF_ASSEM_ask_work_part(); }

tag_t NxOpenHost::ask_root_part_occ(tag_t part) { return calls_.UF_ASSEM_ask_root_part_occ(part); }

// The return code is not examined: where the host writes nothing, the zeroed buffer gives an empty
// path. The other buffers are there because the call has an output for each. ask_component_data is
// the method that tells a refusal apart.
std::u16string NxOpenHost::ask_component_part_file(tag_t occurrence) {
  char part_name[kPartNameBufferSize] = {};
  char refset_name[MAX_ENTITY_NAME_BUFSIZE] = {};
  char instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE] = {};
  double origin[3] = {};
  double csys_matrix[9] = {};
  double transform[4][4] = {};
  calls_.UF_ASSEM_ask_component_data(occurrence, part_name, refset_name, instance_name, origin,
                                     csys_matrix, transform);
  // Ends the text inside the buffer even if the host filled it to the last byte.
  part_name[sizeof part_name - 1] = '\0';
  return platform_.from_ansi(part_name);
}

std::vector<tag_t> NxOpenHost::ask_part_occ_children(tag_t occurrence) {
  tag_t* children = nullptr;
  const int count = calls_.UF_ASSEM_ask_part_occ_children(occurrence, &children);
  // Released on every way out, the copy's allocation failing included.
  const HostArray held(calls_, children);
  // A count of 0, a negative one and a missing array all become an empty list.
  if (count <= 0 || children == nullptr) return {};
  // The tags are copied because the host's array is released when this method returns.
  return std::vector<tag_t>(children, children + count);
}

tag_t NxOpenHost::ask_prototype_of_occ(tag_t occurrence) {
  return calls_.UF_ASSEM_ask_prototype_of_occ(occurrence);
}

std::u16string NxOpenHost::ask_part_name(tag_t part) {
  char part_name[kPartNameBufferSize] = {};
  calls_.UF_PART_ask_part_name(part, part_name);
  part_name[sizeof part_name - 1] = '\0';
  return platform_.from_ansi(part_name);
}

tag_t NxOpenHost::ask_part_tag(const std::u16string& part_path) {
  NarrowText narrow(platform_, part_path);
  return calls_.UF_PART_ask_part_tag(narrow.get());
}

// Runs one clone operation in a fixed order: start, add the assembly, choose action and naming,
// set the name rule, let the step run, set the directory, perform. The answers of the preparing
// calls are not examined; the outcome is judged by the final call and its naming failures. False
// therefore means that the step refused, that the host reported an error or that some name failed.
bool NxOpenHost::clone(const CloneRequest& request, CloneStep& step) {
  calls_.UF_CLONE_initialise(host_number(kCloneOperationClone));
  // Closes the operation on every way out of this call.
  struct Terminate {
    // Created before the later locals and so destroyed after them: load status and converted texts
    // are gone before the operation is closed. It also runs when the step throws and the exception
    // is caught further up.
    const ObservedNxOpenCalls& calls;
    ~Terminate() { calls.UF_CLONE_terminate(); }
  } terminate{calls_};
  {
    NarrowText narrow(platform_, request.part_path);
    LoadStatus status(calls_);
    calls_.UF_CLONE_add_assembly(narrow.get(), status.get());
  }
  calls_.UF_CLONE_set_def_action(host_number(kCloneActionClone));
  calls_.UF_CLONE_set_def_naming(host_number(kCloneNamingByRule));

  // The naming-failures record: prepared before the rule fills it and
  // again after a rule that left failures (the host freed them already).
  UF_CLONE_naming_failures_t failures{};
  calls_.UF_CLONE_init_naming_failures(&failures);
  {
    NarrowText base(platform_, std::u16string());
    NarrowText added(platform_, request.name_suffix);
    // The rule only points into the two converted texts, so they share its block and stay alive
    // until the call returns.
    UF_CLONE_name_rule_def_t rule;
    rule.type = host_number(kNameRuleAppendBeforeExtension);
    rule.base_string = base.get();
    rule.new_string = added.get();
    calls_.UF_CLONE_set_name_rule(&rule, &failures);
  }
  // Failures of the rule do not end the clone. They are cleared so that they are not counted with
  // those of the copying: if the rule leaves 2 and the copying then leaves none, the answer can
  // still be true.
  if (failure_count_after(calls_, failures) > 0) {
    failures = UF_CLONE_naming_failures_t{};
    calls_.UF_CLONE_init_naming_failures(&failures);
  }

  // The step runs once the naming is set and before a directory is. A refusal leaves here with
  // nothing copied, and the guard above closes the operation.
  if (!step.before_directory()) return false;
  {
    NarrowText narrow(platform_, request.directory);
    calls_.UF_CLONE_set_def_directory(narrow.get());
  }
  const int answer = calls_.UF_CLONE_perform_clone(&failures);
  const int not_copied = failure_count_after(calls_, failures);
  // An answer of 0 is not enough: with one naming failure beside it the result is still false.
  return answer == 0 && not_copied <= 0;
}

// The codes of the single files in the load status are released unread, so the caller has the
// result and the part's tag to go by.
OpenedPart NxOpenHost::part_open(const std::u16string& part_path) {
  NarrowText narrow(platform_, part_path);
  OpenedPart opened;
  LoadStatus status(calls_);
  opened.result = calls_.UF_PART_open(narrow.get(), &opened.part, status.get());
  return opened;
}

int NxOpenHost::part_rename(tag_t part, const std::u16string& new_path) {
  NarrowText narrow(platform_, new_path);
  return calls_.UF_PART_rename(part, narrow.get());
}

int NxOpenHost::part_save() { return calls_.UF_PART_save(); }

int NxOpenHost::part_close(tag_t part, CloseScope scope, CloseMode mode) {
  return calls_.UF_PART_close(part, host_number(scope), host_number(mode));
}

int NxOpenHost::set_display_part(tag_t part) { return calls_.UF_PART_set_display_part(part); }

tag_t NxOpenHost::ask_display_part() { return calls_.UF_PART_ask_display_part(); }

int NxOpenHost::set_work_part(tag_t part) { return calls_.UF_ASSEM_set_work_part(part); }

// The coordinate systems are the host's UF_CSYS numbers and are passed on unchecked. Because the
// input is copied first, point and mapped may be the same array. Use mapped only when the answer
// is 0.
int NxOpenHost::map_point(int from, const double point[3], int to, double mapped[3]) {
  // The host takes its input as a writable array.
  double input[3] = {point[0], point[1], point[2]};
  return calls_.UF_CSYS_map_point(from, input, to, mapped);
}

int NxOpenHost::edit_expression(const std::u16string& expression) {
  NarrowText narrow(platform_, expression);
  return calls_.UF_MODL_edit_exp(narrow.get());
}

int NxOpenHost::update_session() { return calls_.UF_WAVE_update_session(); }

int NxOpenHost::update_all_features() { return calls_.UF_MODL_update_all_features(); }

int NxOpenHost::update_model() { return calls_.UF_MODL_update(); }

void NxOpenHost::refresh_display() { calls_.UF_DISP_refresh(); }

// The title is already narrow and goes through as it is; the value is converted. The record merely
// points at the converted text, which has to live until the assignment returns.
int NxOpenHost::assign_text_attribute(tag_t object, const char* title,
                                      const std::u16string& value) {
  NarrowText narrow(platform_, value);
  UF_ATTR_value_t attribute;
  std::memset(&attribute, 0, sizeof attribute);
  attribute.type = UF_ATTR_string;
  attribute.value.string = narrow.get();
  return calls_.UF_ATTR_assign(object, title, attribute);
}

// Converts the title and leaves the rest to the overload above. The converted title outlives that
// inner call.
int NxOpenHost::assign_text_attribute(tag_t object, const std::u16string& title,
                                      const std::u16string& value) {
  NarrowText narrow_title(platform_, title);
  return assign_text_attribute(object, narrow_title.get(), value);
}

int NxOpenHost::assign_integer_attribute(tag_t object, const char* title, int value) {
  UF_ATTR_value_t attribute;
  // The integer fills 4 of the 8 value bytes. Clearing the record first keeps the others defined
  // when it is passed by value.
  std::memset(&attribute, 0, sizeof attribute);
  attribute.type = UF_ATTR_integer;
  attribute.value.integer = value;
  return calls_.UF_ATTR_assign(object, title, attribute);
}

// A failed read and a missing attribute both come out as no text here. A caller that must tell
// them apart uses read_text_attribute_as_answered.
std::optional<std::u16string> NxOpenHost::read_text_attribute(tag_t object, const char* title) {
  return read_text_attribute_as_answered(object, title).text;
}

// Keeps three outcomes apart: the host refused the read (marked true, no text), there is no text
// under that title (an empty record), or the text itself.
Host::TextAttributeRead NxOpenHost::read_text_attribute_as_answered(tag_t object,
                                                                    const char* title) {
  // A std::string must not be built from a null pointer.
  if (title == nullptr) return {};
  // The host takes the title as a writable text.
  std::string writable_title(title);
  UF_ATTR_value_t value;
  std::memset(&value, 0, sizeof value);
  // Asking for any type lets the returned type decide. An integer attribute of that title comes
  // back as type 1 and is treated as no text, not as a failure.
  const int answer = calls_.UF_ATTR_read_value(object, writable_title.data(), UF_ATTR_any, &value);
  // Whatever the answer, a text (or reference) the host handed out is
  // released; only a text is read.
  char* const held = value.type == UF_ATTR_string || value.type == UF_ATTR_reference
                         ? value.value.string
                         : nullptr;
  // Set up before the returns below, so that each of them releases what the host handed out.
  struct Release {
    const ObservedNxOpenCalls& calls;
    char* text;
    ~Release() {
      if (text != nullptr) calls.UF_free(text);
    }
  } release{calls_, held};
  if (answer != 0) return {true, std::nullopt};
  // A reference ends here: its text is released like a string's but not shown to the caller.
  if (value.type != UF_ATTR_string || held == nullptr) return {};
  // The returned text is built before the guard releases the host's, so it does not refer to freed
  // memory.
  return {false, platform_.from_ansi(held)};
}

std::optional<std::u16string> NxOpenHost::read_text_attribute(tag_t object,
                                                              const std::u16string& title) {
  NarrowText narrow(platform_, title);
  return read_text_attribute(object, narrow.get());
}

int NxOpenHost::ask_num_parts() { return calls_.UF_PART_ask_num_parts(); }

tag_t NxOpenHost::ask_nth_part(int n) { return calls_.UF_PART_ask_nth_part(n); }

// The mark's id is dropped, so a caller that means to undo to the mark itself takes
// set_visible_undo_mark_with_id.
int NxOpenHost::set_visible_undo_mark(const std::u16string& name) {
  NarrowText narrow(platform_, name);
  UF_UNDO_mark_id_t mark = 0;
  return calls_.UF_UNDO_set_mark(UF_UNDO_visible, narrow.get(), &mark);
}

// The state is passed in and out: what it holds on entry reaches the dialog. The result says
// whether the dialog worked, and state.response how it ended.
int NxOpenHost::point_construct(char* cue, PointDialogState& state) {
  return calls_.UF_UI_point_construct(cue, &state.method, &state.point_tag, state.point,
                                      &state.response);
}

// Here the returned number is itself the response, on a scale of its own: 2 is Cancel and 3 is OK,
// while in the point dialog's response 2 is OK and 3 is Cancel. The two must not be compared with
// the same constants.
int NxOpenHost::specify_csys(char* title, CsysDialogState& state) {
  return calls_.UF_UI_specify_csys(title, &state.option, state.matrix, state.origin,
                                   &state.csys_tag);
}

void* NxOpenHost::default_parent() { return calls_.UF_UI_get_default_parent(); }

// Passes no reference set, which asks for the entire part. The new instance's tag is received
// because the call has an output for it, then dropped.
int NxOpenHost::add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                                     const std::u16string& instance_name, double origin[3],
                                     double orientation[6], int layer) {
  NarrowText narrow_path(platform_, part_path);
  NarrowText narrow_name(platform_, instance_name);
  tag_t instance = NULL_TAG;
  LoadStatus status(calls_);
  return calls_.UF_ASSEM_add_part_to_assembly(parent, narrow_path.get(), nullptr, narrow_name.get(),
                                              origin, orientation, layer, &instance, status.get());
}

// Check result first, since the response counts only when it is 0, and then look at the object.
// The cursor position and the view are asked for by the call but not passed on.
Selection NxOpenHost::select_object(char* message, char* title) {
  Selection selection;
  double cursor[3] = {};
  tag_t view = NULL_TAG;
  // No filter: the replacement looks at what it is given itself.
  selection.result = calls_.UF_UI_select_with_single_dialog(
      message, title, UF_UI_SEL_SCOPE_WORK_PART_AND_OCC, nullptr, nullptr, &selection.response,
      &selection.object, cursor, &view);
  return selection;
}

// Either everything is answered or nothing. Origin and matrix are written straight into the data,
// but a refusal discards them together with the texts.
std::optional<ComponentData> NxOpenHost::ask_component_data(tag_t occurrence) {
  char part_name[kPartNameBufferSize] = {};
  char refset_name[MAX_ENTITY_NAME_BUFSIZE] = {};
  char instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE] = {};
  double transform[4][4] = {};
  ComponentData data;
  if (calls_.UF_ASSEM_ask_component_data(occurrence, part_name, refset_name, instance_name,
                                         data.origin, data.matrix, transform) != 0) {
    return std::nullopt;
  }
  part_name[sizeof part_name - 1] = '\0';
  refset_name[sizeof refset_name - 1] = '\0';
  instance_name[sizeof instance_name - 1] = '\0';
  data.part_file = platform_.from_ansi(part_name);
  data.reference_set = platform_.from_ansi(refset_name);
  data.instance_name = platform_.from_ansi(instance_name);
  // A successful call without a file name counts as no data, so a caller that gets a value can
  // rely on a part file being named.
  if (data.part_file.empty()) return std::nullopt;
  return data;
}

// No value means the host refused, which keeps a failure distinct from any layer number.
std::optional<int> NxOpenHost::ask_layer(tag_t object) {
  UF_OBJ_disp_props_t properties;
  std::memset(&properties, 0, sizeof properties);
  if (calls_.UF_OBJ_ask_display_properties(object, &properties) != 0) return std::nullopt;
  return properties.layer;
}

// The host removes instances, not occurrences, so the occurrence is translated first. Without an
// instance the answer is -1, made here, and the host is not asked to remove anything.
int NxOpenHost::remove_component(tag_t occurrence) {
  const tag_t instance = calls_.UF_ASSEM_ask_inst_of_part_occ(occurrence);
  if (instance == NULL_TAG) return -1;
  return calls_.UF_ASSEM_remove_instance(instance);
}

// Differs from add_part_to_assembly in naming the reference set.
int NxOpenHost::add_component(tag_t parent, const std::u16string& part_path,
                              const std::u16string& reference_set,
                              const std::u16string& instance_name, double origin[3],
                              double orientation[6], int layer) {
  NarrowText narrow_path(platform_, part_path);
  NarrowText narrow_set(platform_, reference_set);
  NarrowText narrow_name(platform_, instance_name);
  // No reference set named: the entire part, as a placed instance has it.
  const char* set = reference_set.empty() ? nullptr : narrow_set.get();
  // A null set would mean the entire part to the host, so a named set that cannot be converted is
  // refused here. An empty name passes as null, a convertible one as its text, and one that does
  // not convert answers -1 with nothing added.
  if (!reference_set.empty() && set == nullptr) return -1;  // not in the code page
  tag_t instance = NULL_TAG;
  LoadStatus status(calls_);
  return calls_.UF_ASSEM_add_part_to_assembly(parent, narrow_path.get(), set, narrow_name.get(),
                                              origin, orientation, layer, &instance, status.get());
}

int NxOpenHost::set_visible_undo_mark_with_id(const std::u16string& name,
                                              UF_UNDO_mark_id_t& mark_id) {
  NarrowText narrow(platform_, name);
  // Gives the caller a defined id even if the host sets no mark.
  mark_id = 0;
  return calls_.UF_UNDO_set_mark(UF_UNDO_visible, narrow.get(), &mark_id);
}

int NxOpenHost::undo_to_mark(UF_UNDO_mark_id_t mark_id) {
  // The mark is found by its id alone; no name is given.
  return calls_.UF_UNDO_undo_to_mark(mark_id, nullptr);
}

}  // namespace morvex
