// The checker's own judgement of a file, beyond what the import does: how
// near a text is to another, what shape a catalogue field has, whether
// bytes read in a code page look like UTF-8. Each rule in one place.
#ifndef MORVEX_CHECKER_JUDGEMENTS_H
#define MORVEX_CHECKER_JUDGEMENTS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/tail_layout.h"

namespace morvex::checker {

// Edits (insert, remove, change a character; letter case counts half)
// that make a into b, counted in halves.
std::size_t edit_halves(std::u16string_view a, std::u16string_view b);

// The candidate nearest to text that is near enough to be a slip of the
// pen (and is not text itself), or nothing.
std::optional<std::u16string> nearest(std::u16string_view text,
                                      const std::vector<std::u16string>& candidates);

// The block marker a line is nearly but not exactly, or nothing.
std::optional<std::u16string_view> near_miss_marker(std::u16string_view line);

// The shape a catalogue field must have: nothing when the value has it,
// else what is wrong. type_code: the block's type line.
std::optional<std::u16string> tail_shape_problem(std::u16string TailFields::*field,
                                                 std::u16string_view value,
                                                 std::u16string_view type_code);

// Whether bytes are well-formed UTF-8 holding at least one character
// beyond ASCII.
bool looks_like_utf8(std::string_view bytes);

// Whether every byte beyond ASCII is one of a pair of bytes from 0xA1 to
// 0xFE, as the common characters of GBK are written, with no Latin letter
// right before or after a pair, and at least one pair is there. Text of a
// Western code page has two such bytes in a row only inside a word
// ("Größe").
bool looks_like_gbk(std::string_view bytes);

}  // namespace morvex::checker

#endif
