// Where each of the seven catalogue fields stands among the parameter lines
// and which attribute it fills, as the product's own copy and attribute
// writer place them (asked once, of those functions).
#ifndef MORVEX_CHECKER_TAIL_LAYOUT_H
#define MORVEX_CHECKER_TAIL_LAYOUT_H

#include <cstddef>
#include <string>
#include <vector>

#include "download/parameter_list.h"

namespace morvex::checker {

struct TailField {
  std::u16string TailFields::*member;
  std::size_t from_end;  // 1 for the last parameter line
  std::u16string title;  // of the attribute it fills
};

std::vector<TailField> tail_layout();

}  // namespace morvex::checker

#endif
