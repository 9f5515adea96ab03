// The NX Open operations as the stages see them: UTF-16 text in, UTF-16 text
// out. The production implementation (NxOpenHost) converts each text to the
// thread's ANSI code page just before the raw call, hands a null pointer when
// that conversion fails and still makes the call, and releases every array
// the host allocated right after the call that made it. Tests put a mock in
// its place.
#ifndef MORVEX_HOST_HOST_H
#define MORVEX_HOST_HOST_H

#include <string>

#include "host/nx_open.h"

namespace morvex {

// State of the point dialog; it carries over from one pick to the next.
struct PointDialogState {
  int method = 0;
  tag_t point_tag = NULL_TAG;
  double point[3] = {0.0, 0.0, 0.0};
  int response = 2;
};

struct OpenedPart {
  int result = 0;  // the host's return code
  tag_t part = NULL_TAG;
};

class Host {
 public:
  virtual ~Host() = default;

  // Session. initialize answers the host's code: 0 means the session is open.
  virtual int initialize() = 0;
  virtual void terminate() = 0;

  // Shows a message with option 1 and returns once the user has seen it.
  // A fixed 8-bit literal goes to the host as it is; wide text is converted.
  virtual void message(const char* fixed_text) = 0;
  virtual void message(const std::u16string& text) = 0;

  // Assemblies and part names.
  virtual tag_t ask_work_part() = 0;
  virtual tag_t ask_root_part_occ(tag_t part) = 0;
  // Part file name of an occurrence; the other outputs are ignored. A buffer
  // the host leaves untouched reads as empty text.
  virtual std::u16string ask_component_part_file(tag_t occurrence) = 0;
  virtual std::u16string ask_part_name(tag_t part) = 0;
  // The tag of a loaded part of that file name, or NULL_TAG.
  virtual tag_t ask_part_tag(const std::u16string& part_path) = 0;

  // One clone operation. The load-status arrays of add_assembly are freed
  // inside the call. set_name_rule and perform_clone answer the failure
  // count they leave in the record and, when it is above 0, free the
  // record's arrays (first names, second names, status codes) before
  // returning; the record must be prepared again before it is reused.
  virtual void clone_initialise(int operation_class) = 0;
  virtual void clone_add_assembly(const std::u16string& part_path) = 0;
  virtual void clone_set_def_action(int action) = 0;
  virtual void clone_set_def_naming(int naming_technique) = 0;
  virtual void clone_init_naming_failures(UF_CLONE_naming_failures_t& failures) = 0;
  virtual int clone_set_name_rule(int rule_type, const std::u16string& base_text,
                                  const std::u16string& new_text,
                                  UF_CLONE_naming_failures_t& failures) = 0;
  virtual void clone_set_def_directory(const std::u16string& directory) = 0;
  virtual int clone_perform(UF_CLONE_naming_failures_t& failures) = 0;
  virtual void clone_terminate() = 0;

  // Parts. open makes the part the displayed and work part; its load-status
  // arrays are freed inside the call.
  virtual OpenedPart part_open(const std::u16string& part_path) = 0;
  virtual int part_rename(tag_t part, const std::u16string& new_path) = 0;
  virtual int part_save() = 0;
  virtual int part_close(tag_t part, int scope, int mode) = 0;
  virtual int set_display_part(tag_t part) = 0;

  // Expressions and updates act on the current work part.
  virtual int edit_expression(const std::u16string& expression) = 0;
  virtual int update_session() = 0;
  virtual int update_all_features() = 0;
  virtual int update_model() = 0;
  virtual void refresh_display() = 0;

  // Attributes. Titles given as fixed literals go as they are; composed
  // titles are converted like values.
  virtual void assign_text_attribute(tag_t object, const char* title,
                                     const std::u16string& value) = 0;
  virtual void assign_text_attribute(tag_t object, const std::u16string& title,
                                     const std::u16string& value) = 0;
  virtual void assign_integer_attribute(tag_t object, const char* title, int value) = 0;

  // The point dialog; cue is a writable buffer the dialog may read.
  virtual int point_construct(char* cue, PointDialogState& state) = 0;

  // Adds an instance without a reference set; the new instance's tag is not
  // kept and the load-status arrays are freed inside the call. 0 = added.
  virtual int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                                   const std::u16string& instance_name, double origin[3],
                                   double orientation[6], int layer) = 0;
};

}  // namespace morvex

#endif
