// The values Morvex hands to the host calls whose arguments select a
// behaviour, with the meaning NX gives them.
#ifndef MORVEX_HOST_HOST_VALUES_H
#define MORVEX_HOST_HOST_VALUES_H

namespace morvex {

// UF_CLONE_initialise: the operation class of a clone.
inline constexpr int kCloneOperationClone = 0;
// UF_CLONE_set_def_action: the parts of the set are copied.
inline constexpr int kCloneActionClone = 0;
// UF_CLONE_set_def_naming: the name rule names the copies.
inline constexpr int kCloneNamingByRule = 2;
// UF_CLONE_set_name_rule: the new text goes before the file's extension.
inline constexpr int kNameRuleAppendBeforeExtension = 1;

// UF_PART_close, scope: the part alone; the parts its components name stay
// loaded (a saved assembly copy's components serve the placement after).
inline constexpr int kCloseOnlyThePart = 0;
// UF_PART_close, scope: the part with the component parts nothing else
// uses (a copy abandoned unsaved goes with everything it loaded).
inline constexpr int kCloseWithItsComponents = 1;
// UF_PART_close, mode: unloaded even when it holds unsaved changes.
inline constexpr int kCloseEvenIfModified = 1;

}  // namespace morvex

#endif
