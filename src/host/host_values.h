// The values Morvex hands to the host calls whose arguments select a
// behaviour, with the meaning NX gives them. Each kind of value has a type
// of its own, so that a scope cannot stand where a mode is meant; the Host
// hands the number behind it to NX unchanged.
#ifndef MORVEX_HOST_HOST_VALUES_H
#define MORVEX_HOST_HOST_VALUES_H

namespace morvex {

// UF_CLONE_initialise: the operation class of a clone.
enum class CloneOperationClass : int {};
inline constexpr CloneOperationClass kCloneOperationClone{0};

// UF_CLONE_set_def_action: what happens to the parts of the set.
enum class CloneAction : int {};
// The parts of the set are copied.
inline constexpr CloneAction kCloneActionClone{0};

// UF_CLONE_set_def_naming: how the copies are named.
enum class CloneNaming : int {};
// The name rule names the copies.
inline constexpr CloneNaming kCloneNamingByRule{2};

// UF_CLONE_set_name_rule: the kind of rule.
enum class NameRuleType : int {};
// The new text goes before the file's extension.
inline constexpr NameRuleType kNameRuleAppendBeforeExtension{1};

// UF_PART_close, scope: what goes with the part.
enum class CloseScope : int {};
// The part alone; the parts its components name stay loaded (a saved
// assembly copy's components serve the placement after).
inline constexpr CloseScope kCloseOnlyThePart{0};
// The part with the component parts nothing else uses (a copy abandoned
// unsaved goes with everything it loaded).
inline constexpr CloseScope kCloseWithItsComponents{1};

// UF_PART_close, mode: what happens to unsaved changes.
enum class CloseMode : int {};
// Unloaded even when it holds unsaved changes.
inline constexpr CloseMode kCloseEvenIfModified{1};

// The number NX takes for the value.
template <typename Value>
constexpr int host_number(Value value) {
  return static_cast<int>(value);
}

}  // namespace morvex

#endif
