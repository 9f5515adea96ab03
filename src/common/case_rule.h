// Letter case in file names as the operating system ignores it. One rule
// for the plug-in and the stand-in host: Windows' own ordinal comparison
// without regard to case on Windows, and on Linux the simple case folding
// of the whole Unicode range (ICU), which treats the same letters alike.
#ifndef MORVEX_COMMON_CASE_RULE_H
#define MORVEX_COMMON_CASE_RULE_H

#include <string>
#include <string_view>

namespace morvex {

// Whether the two texts are equal, letter for letter, when the case of
// every letter is ignored: "Ж" and "ж", "Σ" and "σ", "Ａ" and "ａ" are
// alike; "ß" and "ss" are not, as each letter stays one letter.
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

// The text with every letter in the one case that the rule compares in,
// letter for letter: two texts are equal_ignoring_case exactly when their
// foldings are equal, so a folding can key an index of names.
std::u16string folded_case(std::u16string_view text);

// Whether the text begins with the prefix, letter case ignored by the same
// rule.
inline bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

// The name before its extension: up to its last ".", or the whole name when
// it has none or only begins with one.
inline std::u16string_view stem_of(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Whether the name's stem ends with the text, letter case ignored by the
// same rule (every name's does when the text is empty).
inline bool stem_ends_with_ignoring_case(std::u16string_view name, std::u16string_view ending) {
  const std::u16string_view stem = stem_of(name);
  return stem.size() >= ending.size() &&
         equal_ignoring_case(stem.substr(stem.size() - ending.size()), ending);
}

}  // namespace morvex

#endif
