// The end of the parameter lines: the catalogue fields, where each stands
// and the attribute it fills, and the reserved lines before them. The
// reader, the attribute stage and the checker all take the layout from
// here.
#ifndef MORVEX_DOWNLOAD_TAIL_LAYOUT_H
#define MORVEX_DOWNLOAD_TAIL_LAYOUT_H

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

namespace morvex {

// The seven catalogue fields at the end of the parameter lines.
struct TailFields {
  std::u16string isset;
  std::u16string type_attr;
  std::u16string photo;
  std::u16string part_name;
  std::u16string brand;
  std::u16string material;
  std::u16string delivery;
};

struct TailPlace {
  std::size_t from_end;                // 1 for the last parameter line
  std::u16string TailFields::*member;  // the field it is copied into
  const char* title;                   // of the attribute it fills, as NX receives it
};

// In the order the attributes are written.
inline constexpr TailPlace kTailLayout[] = {
    {5, &TailFields::photo, "Zu_Photo"},       {4, &TailFields::part_name, "Zu_PartName"},
    {3, &TailFields::brand, "Zu_Brand"},       {2, &TailFields::material, "Zu_Material"},
    {1, &TailFields::delivery, "Zu_Delivery"}, {7, &TailFields::isset, "Zu_ISSET"},
    {6, &TailFields::type_attr, "ZU_TYPE"},
};

inline constexpr std::size_t kTailFieldCount = std::size(kTailLayout);

// Two reserved lines, which the import never reads, stand before the
// fields.
inline constexpr std::size_t kReservedTailLines = 2;

// The lines after the expressions, and so the least number of parameter
// lines an import goes on with.
inline constexpr std::size_t kMinimumParameterLines = kTailFieldCount + kReservedTailLines;

// How many of a list's parameter lines are expressions: all before the
// tail's lines, and none of a list too short to hold the tail.
constexpr std::size_t expression_line_count(std::size_t parameter_lines) {
  return parameter_lines < kMinimumParameterLines ? 0 : parameter_lines - kMinimumParameterLines;
}

namespace tail_layout_detail {

// Each of the last kTailFieldCount lines holds exactly one field.
constexpr bool fields_fill_the_end() {
  for (std::size_t from_end = 1; from_end <= kTailFieldCount; ++from_end) {
    std::size_t places = 0;
    for (const TailPlace& place : kTailLayout) places += place.from_end == from_end ? 1 : 0;
    if (places != 1) return false;
  }
  return true;
}

}  // namespace tail_layout_detail

static_assert(tail_layout_detail::fields_fill_the_end(),
              "the catalogue fields take the last lines, one each");

// The same places in the order the fields stand in the file.
inline constexpr std::array<TailPlace, kTailFieldCount> kTailInLineOrder = [] {
  std::array<TailPlace, kTailFieldCount> ordered{};
  for (const TailPlace& place : kTailLayout) ordered[kTailFieldCount - place.from_end] = place;
  return ordered;
}();

}  // namespace morvex

#endif
