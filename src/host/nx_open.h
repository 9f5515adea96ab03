// Our own declarations of the NX Open user-function operations that Morvex
// calls. This is the one place where the host's C interface is written down:
// names, argument order, record fields and buffer sizes follow the host's.
// The plug-in links against none of these: it finds each call by name in the
// host process when an invocation starts (host/nx_open_calls.h) and takes the
// pointers' types from the declarations below. The stand-in host implements
// exactly this header, and the same declarations let a build link against
// the host's own libraries where they exist.
//
// Text is 8-bit in the thread's ANSI code page. Return codes are 0 on success
// where they are examined at all. Arrays that the host hands back in output
// records are released with UF_free_string_array (string arrays) and UF_free.
#ifndef MORVEX_HOST_NX_OPEN_H
#define MORVEX_HOST_NX_OPEN_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(MORVEX_BUILDING_STANDIN)
#define MORVEX_HOST_API __declspec(dllexport)
#elif defined(_WIN32)
#define MORVEX_HOST_API __declspec(dllimport)
#else
#define MORVEX_HOST_API __attribute__((visibility("default")))
#endif

typedef unsigned int tag_t; /* 0 = no object */
#define NULL_TAG 0u

typedef unsigned char logical; /* a one-byte truth value: 0 false, 1 true */

/* Sizes of the host's fixed text buffers, terminator included: up to so many
   characters of up to 3 bytes each. */
#define MAX_FSPEC_NCHARS 1156 /* a full file path */
#define MAX_FSPEC_BUFSIZE (MAX_FSPEC_NCHARS * 3 + 1)
#define MAX_ENTITY_NAME_NCHARS 128 /* a reference-set name */
#define MAX_ENTITY_NAME_BUFSIZE (MAX_ENTITY_NAME_NCHARS * 3 + 1)
#define UF_CFI_MAX_FILE_NAME_NCHARS 1148 /* a component's instance name */
#define UF_CFI_MAX_FILE_NAME_BUFSIZE (UF_CFI_MAX_FILE_NAME_NCHARS * 3 + 1)

/* Filled by opening, cloning and adding parts. */
typedef struct UF_PART_load_status_s {
  logical failed;
  logical user_abort;
  int n_parts;
  char** file_names;
  int* statuses;
} UF_PART_load_status_t, *UF_PART_load_status_p_t;

typedef struct UF_CLONE_name_rule_def_s {
  int type;
  char* base_string;
  char* new_string;
} UF_CLONE_name_rule_def_t, *UF_CLONE_name_rule_def_p_t;

typedef struct UF_CLONE_naming_failures_s {
  int n_failures;
  int* statuses;
  char** input_names;
  char** output_names;
} UF_CLONE_naming_failures_t, *UF_CLONE_naming_failures_p_t;

#define UF_ATTR_integer 1
#define UF_ATTR_string 5
/* As the type asked of UF_ATTR_read_value: the first attribute of the title,
   whatever its type. As the type it answers: there is none (0). */
#define UF_ATTR_any 6
#define UF_ATTR_none 0
/* A reference, answered like a text: allocated by the host. */
#define UF_ATTR_reference 7
/* The longest text value an attribute takes, in characters; the host refuses
   a longer one. */
#define UF_ATTR_MAX_STRING_NCHARS 132

/* Passed by value: a type code and an 8-byte value field. */
typedef struct UF_ATTR_value_s {
  int type;
  union {
    int integer;
    double real;
    tag_t reference;
    char* string;
  } value;
} UF_ATTR_value_t;

/* Session */
MORVEX_HOST_API int UF_initialize(void);
MORVEX_HOST_API int UF_terminate(void);
MORVEX_HOST_API void UF_free(void* data);
MORVEX_HOST_API void UF_free_string_array(int n_strings, char** string_array);
MORVEX_HOST_API int uc1601(const char* message, int option);

/* Assemblies */
MORVEX_HOST_API tag_t UF_ASSEM_ask_work_part(void);
MORVEX_HOST_API tag_t UF_ASSEM_ask_root_part_occ(tag_t part);
MORVEX_HOST_API int UF_ASSEM_ask_component_data(tag_t part_occurrence,
                                                char part_name[MAX_FSPEC_BUFSIZE],
                                                char refset_name[MAX_ENTITY_NAME_BUFSIZE],
                                                char instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE],
                                                double origin[3], double csys_matrix[9],
                                                double transform[4][4]);
/* The part occurrences one level below a part occurrence (the root
   occurrence of an assembly, or a component's occurrence in it): answers
   their count and hands them in an array the host allocates, released with
   UF_free; none (0) for an occurrence without children. */
MORVEX_HOST_API int UF_ASSEM_ask_part_occ_children(tag_t part_occur, tag_t** child_part_occs);
/* The part an occurrence shows (the assembly for its root occurrence), or
   NULL_TAG when that part is not loaded. */
MORVEX_HOST_API tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence);
/* Makes the part the work part, leaving the displayed part as it is; the
   part is the displayed part or a component of it at any depth. */
MORVEX_HOST_API int UF_ASSEM_set_work_part(tag_t part);
MORVEX_HOST_API int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name,
                                                  const char* refset_name,
                                                  const char* instance_name, double origin[3],
                                                  double csys_matrix[6], int layer, tag_t* instance,
                                                  UF_PART_load_status_t* status);
/* The instance that a part occurrence is an occurrence of, or NULL_TAG. */
MORVEX_HOST_API tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occurrence);
/* Removes the instance from its parent part. 0 = removed. */
MORVEX_HOST_API int UF_ASSEM_remove_instance(tag_t instance);

/* What an object is drawn with; a component's layer among them. */
typedef struct UF_OBJ_disp_props_s {
  int layer;
  int color;
  int blank_status;
  int line_width;
  int font;
  logical highlight_status;
} UF_OBJ_disp_props_t, *UF_OBJ_disp_props_p_t;
MORVEX_HOST_API int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_p_t disp_props);

/* Parts */
MORVEX_HOST_API int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_BUFSIZE]);
MORVEX_HOST_API tag_t UF_PART_ask_part_tag(const char* part_name);
MORVEX_HOST_API int UF_PART_open(const char* part_name, tag_t* part, UF_PART_load_status_t* status);
MORVEX_HOST_API int UF_PART_rename(tag_t part, const char* new_name);
MORVEX_HOST_API int UF_PART_save(void);
MORVEX_HOST_API int UF_PART_close(tag_t part, int scope, int mode);
MORVEX_HOST_API int UF_PART_set_display_part(tag_t part);
/* The displayed part, or NULL_TAG when none is displayed. */
MORVEX_HOST_API tag_t UF_PART_ask_display_part(void);

/* Coordinate systems a point is mapped between: the displayed part's
   absolute one, the work part's absolute one (the displayed part's own
   while it is the work part), and the displayed part's WCS. */
#define UF_CSYS_ROOT_COORDS 1
#define UF_CSYS_WORK_COORDS 2
#define UF_CSYS_ROOT_WCS_COORDS 3
/* output_point: input_point, given in input_csys, as output_csys gives it.
   0 = mapped. */
MORVEX_HOST_API int UF_CSYS_map_point(int input_csys, double input_point[3], int output_csys,
                                      double output_point[3]);

/* Cloning */
MORVEX_HOST_API int UF_CLONE_initialise(int operation_class);
MORVEX_HOST_API int UF_CLONE_add_assembly(const char* part_name, UF_PART_load_status_t* status);
MORVEX_HOST_API int UF_CLONE_set_def_action(int action);
MORVEX_HOST_API int UF_CLONE_set_def_naming(int naming_technique);
MORVEX_HOST_API int UF_CLONE_init_naming_failures(UF_CLONE_naming_failures_p_t failures);
MORVEX_HOST_API int UF_CLONE_set_name_rule(UF_CLONE_name_rule_def_p_t rule,
                                           UF_CLONE_naming_failures_p_t failures);
MORVEX_HOST_API int UF_CLONE_set_def_directory(const char* directory);
MORVEX_HOST_API int UF_CLONE_perform_clone(UF_CLONE_naming_failures_p_t failures);
MORVEX_HOST_API int UF_CLONE_terminate(void);

/* Expressions and model update */
MORVEX_HOST_API int UF_MODL_edit_exp(const char* expression);
MORVEX_HOST_API int UF_WAVE_update_session(void);
MORVEX_HOST_API int UF_MODL_update_all_features(void);
MORVEX_HOST_API int UF_MODL_update(void);
MORVEX_HOST_API int UF_DISP_refresh(void);

/* Attributes */
MORVEX_HOST_API int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value);
/* Reads the attribute of that title into value; its type is 0 when there is
   none. A text (5) or reference (7) is allocated by the host and released
   with UF_free. */
MORVEX_HOST_API int UF_ATTR_read_value(tag_t object, char* title, int type, UF_ATTR_value_t* value);

/* The parts loaded in the session: their count, and each by its place from
   0 to count - 1. */
MORVEX_HOST_API int UF_PART_ask_num_parts(void);
MORVEX_HOST_API tag_t UF_PART_ask_nth_part(int n);

/* Undo marks. A visible mark is one the user reaches with Edit > Undo; the
   host copies the name. */
typedef enum UF_UNDO_user_visibility_e {
  UF_UNDO_visible = 0,
  UF_UNDO_invisible = 1,
  UF_UNDO_any_vis = 2
} UF_UNDO_user_visibility_t;
typedef int UF_UNDO_mark_id_t;
MORVEX_HOST_API int UF_UNDO_set_mark(UF_UNDO_user_visibility_t visibility, const char* mark_name,
                                     UF_UNDO_mark_id_t* mark_id);
/* What Edit > Undo does to a visible mark: everything changed since the mark
   is taken back. The designer reaches it through Edit > Undo (morvex-host
   --undo); the replacement takes its own changes back with it when NX
   refuses one of them half way. */
MORVEX_HOST_API int UF_UNDO_undo_to_mark(UF_UNDO_mark_id_t mark_id, const char* mark_name);

/* Point dialog. The result is 0 when the dialog worked; the response then
   says how it ended. A constructed point comes back as UF_UI_OK, in the
   work part's absolute coordinates. */
#define UF_UI_PICK_RESPONSE 1
#define UF_UI_OK 2
#define UF_UI_CANCEL 3
#define UF_UI_BACK 4
MORVEX_HOST_API int UF_UI_point_construct(char* cue, int* base_method, tag_t* point_tag,
                                          double base_point[3], int* response);

/* Orientation dialog: a coordinate system picked by the user. The title is
   at most 40 characters. The result is the response itself, numbered as
   this dialog numbers it (not as the point dialog does): */
#define MORVEX_CSYS_BACK 1
#define MORVEX_CSYS_CANCEL 2
#define MORVEX_CSYS_OK 3
#define MORVEX_CSYS_NO_ACTIVE_PART 7
#define MORVEX_CSYS_CANNOT_SHOW 8
/* option: in the default method, out the method used (0 = inferred);
   csys_matrix: out the three unit axes X, Y, Z, row by row, relative to the
   displayed part's absolute coordinate system; origin: out; csys_tag: in
   and out, may start as NULL_TAG. */
MORVEX_HOST_API int UF_UI_specify_csys(char* title, int* option, double csys_matrix[9],
                                       double origin[3], tag_t* csys_tag);

/* Selection dialog: one object picked on screen or by name. The init
   procedure, when given, sets the selection's filter before the dialog
   shows; the plug-in gives none. The result is 0 when the dialog worked;
   the response then says how it ended, numbered as this dialog numbers it:
   Back, Cancel, OK without an object, an object selected (on screen or by
   name). A selected object comes back highlighted. */
typedef void* UF_UI_selection_p_t;
typedef int (*UF_UI_sel_init_fn_t)(UF_UI_selection_p_t select, void* user_data);
#define UF_UI_SEL_SCOPE_WORK_PART 0
#define UF_UI_SEL_SCOPE_ANY_IN_ASSEMBLY 1
#define UF_UI_SEL_SCOPE_WORK_PART_AND_OCC 2
#define MORVEX_SELECT_BACK 1
#define MORVEX_SELECT_CANCEL 2
#define MORVEX_SELECT_OK 3
#define MORVEX_SELECT_OBJECT_SELECTED 4
#define MORVEX_SELECT_OBJECT_SELECTED_BY_NAME 5
MORVEX_HOST_API int UF_UI_select_with_single_dialog(char* message, char* title, int scope,
                                                    UF_UI_sel_init_fn_t init_proc, void* user_data,
                                                    int* response, tag_t* object, double cursor[3],
                                                    tag_t* view);

/* NX's main window (on Windows its HWND), the owner of the dialogs a user
   function shows, so that they stay in front of NX and NX waits for them;
   null when there is none. */
MORVEX_HOST_API void* UF_UI_get_default_parent(void);

#ifdef __cplusplus
}
#endif

/* Every call declared above, once: the plug-in's table of calls, the
   stand-in's fault names, the sweep's wrappers and the Windows stand-in's
   forwarding libraries are all made from this list. A new call is declared
   above and named here. */
#define MORVEX_NX_OPEN_CALLS(CALL)     \
  CALL(UF_initialize)                  \
  CALL(UF_terminate)                   \
  CALL(UF_free)                        \
  CALL(UF_free_string_array)           \
  CALL(uc1601)                         \
  CALL(UF_ASSEM_ask_work_part)         \
  CALL(UF_ASSEM_ask_root_part_occ)     \
  CALL(UF_ASSEM_ask_component_data)    \
  CALL(UF_ASSEM_ask_part_occ_children) \
  CALL(UF_ASSEM_ask_prototype_of_occ)  \
  CALL(UF_ASSEM_set_work_part)         \
  CALL(UF_ASSEM_add_part_to_assembly)  \
  CALL(UF_PART_ask_part_name)          \
  CALL(UF_PART_ask_part_tag)           \
  CALL(UF_PART_open)                   \
  CALL(UF_PART_rename)                 \
  CALL(UF_PART_save)                   \
  CALL(UF_PART_close)                  \
  CALL(UF_PART_set_display_part)       \
  CALL(UF_PART_ask_display_part)       \
  CALL(UF_CSYS_map_point)              \
  CALL(UF_CLONE_initialise)            \
  CALL(UF_CLONE_add_assembly)          \
  CALL(UF_CLONE_set_def_action)        \
  CALL(UF_CLONE_set_def_naming)        \
  CALL(UF_CLONE_init_naming_failures)  \
  CALL(UF_CLONE_set_name_rule)         \
  CALL(UF_CLONE_set_def_directory)     \
  CALL(UF_CLONE_perform_clone)         \
  CALL(UF_CLONE_terminate)             \
  CALL(UF_MODL_edit_exp)               \
  CALL(UF_WAVE_update_session)         \
  CALL(UF_MODL_update_all_features)    \
  CALL(UF_MODL_update)                 \
  CALL(UF_DISP_refresh)                \
  CALL(UF_ATTR_assign)                 \
  CALL(UF_ATTR_read_value)             \
  CALL(UF_PART_ask_num_parts)          \
  CALL(UF_PART_ask_nth_part)           \
  CALL(UF_UNDO_set_mark)               \
  CALL(UF_UI_point_construct)          \
  CALL(UF_UI_specify_csys)             \
  CALL(UF_UI_get_default_parent)       \
  CALL(UF_ASSEM_ask_inst_of_part_occ)  \
  CALL(UF_ASSEM_remove_instance)       \
  CALL(UF_OBJ_ask_display_properties)  \
  CALL(UF_UNDO_undo_to_mark)           \
  CALL(UF_UI_select_with_single_dialog)

#endif
