/*
 * Compares and folds UTF-16 text without regard to letter case, using ICU's default simple
 * folding, which maps one code point to one code point. Both functions walk the text by code point
 * and share no state. They apply the same folding, so texts that compare equal also have equal
 * folded forms.
 */
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdint>

#include "common/case_rule.h"

namespace morvex {

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  const UChar* left = reinterpret_cast<const UChar*>(a.data());
  const UChar* right = reinterpret_cast<const UChar*>(b.data());
  const std::int32_t left_length = static_cast<std::int32_t>(a.size());
  const std::int32_t right_length = static_cast<std::int32_t>(b.size());
  std::int32_t i = 0;
  std::int32_t j = 0;
  while (i < left_length && j < right_length) {
    UChar32 left_letter = 0;
    UChar32 right_letter = 0;
    // Advances i by one unit, or by two for a surrogate pair; a lone surrogate comes out as
    // itself.
    U16_NEXT(left, i, left_length, left_letter);
    U16_NEXT(right, j, right_length, right_letter);
    // Identical letters skip both folding lookups. Folding is one to one, so "ß" does not match
    // "ss".
    if (left_letter != right_letter && u_foldCase(left_letter, U_FOLD_CASE_DEFAULT) !=
                                           u_foldCase(right_letter, U_FOLD_CASE_DEFAULT)) {
      return false;
    }
  }
  // The loop stops at the shorter text's end: "ab" against "abc" leaves j at 2 of 3, so they
  // differ.
  return i == left_length && j == right_length;
}

std::u16string folded_case(std::u16string_view text) {
  std::u16string folded;
  folded.reserve(text.size());
  const UChar* units = reinterpret_cast<const UChar*>(text.data());
  const std::int32_t length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    // ASCII folds to its small letters; most file names are ASCII.
    if (units[i] < 0x80) {
      const char16_t unit = static_cast<char16_t>(units[i++]);
      folded.push_back(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit);
      continue;
    }
    UChar32 letter = 0;
    U16_NEXT(units, i, length, letter);
    const UChar32 folded_letter = u_foldCase(letter, U_FOLD_CASE_DEFAULT);
    if (U_IS_BMP(folded_letter)) {
      folded.push_back(static_cast<char16_t>(folded_letter));
    } else {
      // Beyond U+FFFF a letter needs two units: U+10400 folds to U+10428, written as D801 DC28.
      folded.push_back(static_cast<char16_t>(U16_LEAD(folded_letter)));
      folded.push_back(static_cast<char16_t>(U16_TRAIL(folded_letter)));
    }
  }
  return folded;
}

}  // namespace morvex
