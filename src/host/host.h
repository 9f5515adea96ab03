// The NX Open operations as the stages see them: UTF-16 text in, UTF-16 text
// out, counts instead of the host's records, and typed values
// (host_values.h) where an argument selects a behaviour. The production
// implementation (NxOpenHost) converts each text to the thread's ANSI code
// page just before the raw call, hands a null pointer when that conversion
// fails and still makes the call, and releases every array the host
// allocated right after the call that made it. Tests put a mock in its
// place, or a HostWrapper that changes a few calls of another Host.
#ifndef MORVEX_HOST_HOST_H
#define MORVEX_HOST_HOST_H

#include <optional>
#include <string>
#include <vector>

#include "host/host_values.h"
#include "host/nx_open.h"

namespace morvex {

// State of the point dialog; it carries over from one pick to the next.
struct PointDialogState {
  int method = 0;
  tag_t point_tag = NULL_TAG;
  double point[3] = {0.0, 0.0, 0.0};
  int response = UF_UI_OK;
};

// One clone: the part file (and what it loads) copied into directory, each
// copy under its original's name with name_suffix before the extension.
// The texts are the caller's and must outlive the clone.
// State of the orientation dialog; it carries over from one pick to the
// next. The axes start as the absolute ones.
struct CsysDialogState {
  int option = 0;  // inferred
  double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  double origin[3] = {0.0, 0.0, 0.0};
  tag_t csys_tag = NULL_TAG;
};

struct CloneRequest {
  const std::u16string& part_path;
  const std::u16string& name_suffix;
  const std::u16string& directory;
};

// What the caller does inside a clone operation once the copies are named,
// right before the host is told where to write them. False: no clone may
// run.
class CloneStep {
 public:
  virtual bool before_directory() = 0;

 protected:
  ~CloneStep() = default;
};

// A component as its parent part holds it, from UF_ASSEM_ask_component_data:
// the file of its part, its reference set (empty: the entire part), its
// instance name, its origin and its axes X, Y, Z row by row, in the
// parent's absolute coordinates.
struct ComponentData {
  std::u16string part_file;
  std::u16string reference_set;
  std::u16string instance_name;
  double origin[3] = {0.0, 0.0, 0.0};
  double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
};

// How the selection dialog ended: the host's code (0 = the dialog ran),
// its response (MORVEX_SELECT_...) and the object selected, if any.
struct Selection {
  int result = 0;
  int response = MORVEX_SELECT_CANCEL;
  tag_t object = NULL_TAG;
};

struct OpenedPart {
  int result = 0;  // the host's return code
  tag_t part = NULL_TAG;
};

class Host {
 public:
  virtual ~Host() = default;

  // Session.
  // UF_initialize: opens the session. Answers the host's code: 0 means it
  // is open and every other call may be made; anything else, none may.
  virtual int initialize() = 0;
  // UF_terminate: closes the session opened by initialize.
  virtual void terminate() = 0;

  // uc1601 with option 1: shows the message and returns once the user has
  // seen it. A fixed 8-bit literal goes to the host as it is; wide text is
  // converted to the code page (a null pointer when that fails).
  virtual void message(const char* fixed_text) = 0;
  virtual void message(const std::u16string& text) = 0;

  // Assemblies and part names.
  // UF_ASSEM_ask_work_part: the current work part, or NULL_TAG when there
  // is none.
  virtual tag_t ask_work_part() = 0;
  // UF_ASSEM_ask_root_part_occ: the root occurrence of the part's
  // assembly, or NULL_TAG when the part is no assembly.
  virtual tag_t ask_root_part_occ(tag_t part) = 0;
  // UF_ASSEM_ask_component_data: the part file name of an occurrence; the
  // other outputs are ignored. A buffer the host leaves untouched reads as
  // empty text.
  virtual std::u16string ask_component_part_file(tag_t occurrence) = 0;
  // UF_ASSEM_ask_part_occ_children: the part occurrences one level below
  // the occurrence, in the host's order; none for an occurrence without
  // children. The host's array is released inside the call.
  virtual std::vector<tag_t> ask_part_occ_children(tag_t occurrence) = 0;
  // UF_ASSEM_ask_prototype_of_occ: the part the occurrence shows (the
  // assembly itself for its root occurrence), or NULL_TAG when that part
  // is not loaded.
  virtual tag_t ask_prototype_of_occ(tag_t occurrence) = 0;
  // UF_PART_ask_part_name: the full file name of a loaded part; empty when
  // the host names none.
  virtual std::u16string ask_part_name(tag_t part) = 0;
  // UF_PART_ask_part_tag: the tag of a loaded part of that file name, or
  // NULL_TAG.
  virtual tag_t ask_part_tag(const std::u16string& part_path) = 0;

  // UF_CLONE_*: one clone operation, made in this order: initialise (a
  // clone), add_assembly of request.part_path (with what it loads),
  // set_def_action (clone), set_def_naming (by rule), set_name_rule
  // (request.name_suffix before each name's extension), then
  // step.before_directory(), set_def_directory (request.directory) and
  // perform_clone, and terminate on every way out once initialised. A step
  // that answers false ends the operation before the directory is set; what
  // it throws leaves after terminate. The host's load-status and
  // naming-failure records stay inside the Host. Answers whether the clone
  // worked: the host answered 0 and reported no part it could not copy
  // (parts the rule could not name do not decide it); otherwise it failed,
  // whatever it may have written.
  virtual bool clone(const CloneRequest& request, CloneStep& step) = 0;

  // Parts.
  // UF_PART_open: loads the part file and makes it the displayed and work
  // part. Answers the host's code (0: opened) and the part; its load-status
  // arrays are released inside the call.
  virtual OpenedPart part_open(const std::u16string& part_path) = 0;
  // UF_PART_rename: gives the loaded part a new file name in memory; the
  // next save writes it under that name and the old file stays. 0 = renamed.
  virtual int part_rename(tag_t part, const std::u16string& new_path) = 0;
  // UF_PART_save: saves the work part under its file name. 0 = saved.
  virtual int part_save() = 0;
  // UF_PART_close: unloads the part (and, by scope, what it loaded).
  // 0 = closed.
  virtual int part_close(tag_t part, CloseScope scope, CloseMode mode) = 0;
  // UF_PART_set_display_part: makes the part the displayed and work part.
  // 0 = done.
  virtual int set_display_part(tag_t part) = 0;
  // UF_PART_ask_display_part: the displayed part, or NULL_TAG when none is
  // displayed.
  virtual tag_t ask_display_part() = 0;
  // UF_ASSEM_set_work_part: makes the part (the displayed part or a
  // component of it) the work part; the displayed part stays. 0 = done.
  virtual int set_work_part(tag_t part) = 0;
  // UF_CSYS_map_point: the point, given in the `from` coordinate system
  // (UF_CSYS_ROOT_COORDS, UF_CSYS_WORK_COORDS ...), as the `to` one gives
  // it. Answers the host's code, 0 = mapped.
  virtual int map_point(int from, const double point[3], int to, double mapped[3]) = 0;

  // Expressions and updates act on the current work part; each answers the
  // host's code, 0 = done.
  // UF_MODL_edit_exp: "name=value" edits one expression.
  virtual int edit_expression(const std::u16string& expression) = 0;
  // UF_WAVE_update_session: brings the session up to date after the
  // edits; anything but 0 means the edits could not be applied.
  virtual int update_session() = 0;
  // UF_MODL_update_all_features: brings every feature of the work part up
  // to date.
  virtual int update_all_features() = 0;
  // UF_MODL_update: brings the work part up to date.
  virtual int update_model() = 0;
  // UF_DISP_refresh: redraws the display.
  virtual void refresh_display() = 0;

  // UF_ATTR_assign: sets an attribute of the object, replacing one of the
  // same title. Titles given as fixed literals go as they are; composed
  // titles are converted like values (a null pointer when that fails).
  // Answers the host's code: 0 = set; anything else, the object lacks it.
  virtual int assign_text_attribute(tag_t object, const char* title,
                                    const std::u16string& value) = 0;
  virtual int assign_text_attribute(tag_t object, const std::u16string& title,
                                    const std::u16string& value) = 0;
  virtual int assign_integer_attribute(tag_t object, const char* title, int value) = 0;
  // UF_ATTR_read_value with the type "any": the text of the object's
  // attribute of that title (converted from the code page), which the host
  // allocated and which is released inside the call. Nothing when the host
  // answered anything but 0, the object has no attribute of that title, or
  // it is no text. A composed title that cannot be converted reads nothing.
  virtual std::optional<std::u16string> read_text_attribute(tag_t object, const char* title) = 0;
  virtual std::optional<std::u16string> read_text_attribute(tag_t object,
                                                            const std::u16string& title) = 0;
  // The same read, telling a read that NX refused (it answered anything but
  // 0: what the object holds is not known) apart from an attribute that is
  // not there or is no text.
  struct TextAttributeRead {
    bool refused = false;
    std::optional<std::u16string> text;
  };
  virtual TextAttributeRead read_text_attribute_as_answered(tag_t object, const char* title) {
    return {false, read_text_attribute(object, title)};
  }

  // UF_PART_ask_num_parts: how many parts the session has loaded (0 or
  // less: none).
  virtual int ask_num_parts() = 0;
  // UF_PART_ask_nth_part: the loaded part at that place, from 0 to the
  // count less one; NULL_TAG when there is none.
  virtual tag_t ask_nth_part(int n) = 0;

  // UF_UNDO_set_mark: a visible undo mark of that name (the host copies it;
  // a name that cannot be converted goes as a null pointer, a mark without a
  // name), which Edit > Undo takes the session back to. Answers the host's
  // code, 0 = set; the mark's id is not kept.
  virtual int set_visible_undo_mark(const std::u16string& name) = 0;

  // UF_UI_point_construct: the point dialog; cue is a writable buffer the
  // dialog may read, and state carries its method, point and the user's
  // response in and out. Answers the host's code: 0 = the dialog ran and
  // the response is set; on a response of 1 or 2 the point is the one
  // picked, in the work part's absolute coordinates.
  virtual int point_construct(char* cue, PointDialogState& state) = 0;

  // UF_UI_specify_csys: the orientation dialog; title is a writable buffer
  // of at most 40 characters, and state carries its method, axes, origin
  // and object in and out. Answers the response itself: MORVEX_CSYS_OK (the
  // axes, X, Y and Z row by row, and the origin are the ones picked),
  // MORVEX_CSYS_BACK, MORVEX_CSYS_CANCEL, or another value when the dialog
  // could not be shown (no active part, not now). The origin and axes are
  // the displayed part's absolute ones, not the work part's.
  virtual int specify_csys(char* title, CsysDialogState& state) = 0;

  // UF_UI_get_default_parent: NX's main window (an HWND on Windows), which
  // owns the dialogs and message boxes of the import, or null when NX has
  // none.
  virtual void* default_parent() = 0;

  // UF_ASSEM_add_part_to_assembly: adds an instance of the part file under
  // parent without a reference set; the new instance's tag is not kept and
  // the load-status arrays are released inside the call. 0 = added.
  virtual int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                                   const std::u16string& instance_name, double origin[3],
                                   double orientation[6], int layer) = 0;

  // What replacing a component needs.
  // UF_UI_select_with_single_dialog: one object in the work part or its
  // components, without a filter; message and title are writable buffers
  // the dialog may read. The object comes back highlighted.
  virtual Selection select_object(char* message, char* title) = 0;
  // UF_ASSEM_ask_component_data with every output; nothing when the host
  // answers anything but 0 or a text cannot be converted.
  virtual std::optional<ComponentData> ask_component_data(tag_t occurrence) = 0;
  // UF_OBJ_ask_display_properties: the object's layer; nothing when the
  // host answers anything but 0.
  virtual std::optional<int> ask_layer(tag_t object) = 0;
  // UF_ASSEM_ask_inst_of_part_occ, then UF_ASSEM_remove_instance of the
  // instance: takes the component out of its parent. 0 = removed; the host's
  // code, or -1 when the occurrence has no instance (nothing removed).
  virtual int remove_component(tag_t occurrence) = 0;
  // UF_ASSEM_add_part_to_assembly with a reference set (empty: none named,
  // the entire part); the load-status arrays are released inside the call.
  // 0 = added.
  virtual int add_component(tag_t parent, const std::u16string& part_path,
                            const std::u16string& reference_set,
                            const std::u16string& instance_name, double origin[3],
                            double orientation[6], int layer) = 0;
  // An undo mark's id, as NX hands it out.
  using UndoMark = UF_UNDO_mark_id_t;
  // UF_UNDO_set_mark, visible, keeping its id for undo_to_mark. 0 = set.
  virtual int set_visible_undo_mark_with_id(const std::u16string& name, UndoMark& mark_id) = 0;
  // UF_UNDO_undo_to_mark: takes back everything changed since the mark, as
  // Edit > Undo does. 0 = done.
  virtual int undo_to_mark(UndoMark mark_id) = 0;
};

}  // namespace morvex

#endif
