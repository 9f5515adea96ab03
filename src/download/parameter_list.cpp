#include "download/parameter_list.h"

namespace morvex {

std::optional<std::u16string> compose_parameter_list(const DownloadRecord& record) {
  const LineList& lines = record.parameter_lines;
  if (lines.size() < kMinimumParameterLines) return std::nullopt;

  // The expression lines are all but the reserved lines and the catalogue
  // fields at the end.
  const std::size_t expression_count = expression_line_count(lines.size());
  static constexpr char16_t kOpening[] = u"%Type=";
  static constexpr char16_t kClosing[] = u";AddinType=0%";

  std::size_t length = std::char_traits<char16_t>::length(kOpening) + record.type_code.size() +
                       std::char_traits<char16_t>::length(kClosing);
  for (std::size_t k = 0; k < expression_count; ++k) length += 1 + lines[k].size();

  std::u16string list;
  list.reserve(length);
  list.append(kOpening).append(record.type_code);
  for (std::size_t k = 0; k < expression_count; ++k) list.append(1, u';').append(lines[k]);
  list.append(kClosing);
  return list;
}

TailFields copy_tail_fields(const DownloadRecord& record) {
  const LineList& lines = record.parameter_lines;
  const std::size_t n = lines.size();
  TailFields tail;
  if (n < kTailFieldCount) return tail;
  for (const TailPlace& place : kTailLayout) tail.*place.member = lines[n - place.from_end];
  return tail;
}

}  // namespace morvex
