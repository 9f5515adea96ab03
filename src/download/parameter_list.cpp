/*
 * Splits a record's parameter lines by counting from their end. The lines before the last nine are
 * joined into one delimited text, and the last seven are copied out as separate strings.
 */
#include "download/parameter_list.h"

namespace morvex {

std::optional<std::u16string> compose_parameter_list(const DownloadRecord& record) {
  const LineList& lines = record.parameter_lines;
  if (lines.size() < kMinimumParameterLines) return std::nullopt;

  // The expression lines are all but the last nine (two reserved lines and
  // the seven tail fields).
  const std::size_t expression_count = lines.size() - kMinimumParameterLines;
  static constexpr char16_t kOpening[] = u"%Type=";
  static constexpr char16_t kClosing[] = u";AddinType=0%";

  std::size_t length = std::char_traits<char16_t>::length(kOpening) + record.type_code.size() +
                       std::char_traits<char16_t>::length(kClosing);
  // The 1 is for the semicolon put before each expression.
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
  // With fewer than seven lines n - 7 would wrap, so all fields stay empty.
  if (n < 7) return tail;
  tail.isset = std::u16string(lines[n - 7]);
  tail.type_attr = std::u16string(lines[n - 6]);
  tail.photo = std::u16string(lines[n - 5]);
  tail.part_name = std::u16string(lines[n - 4]);
  tail.brand = std::u16string(lines[n - 3]);
  tail.material = std::u16string(lines[n - 2]);
  tail.delivery = std::u16string(lines[n - 1]);
  return tail;
}

}  // namespace morvex
