#include <string>

#include "partgen/part_naming.h"

namespace morvex {
namespace {

bool is_separator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

bool is_ascii_letter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

}  // namespace

bool template_name_stays_inside(const std::u16string& template_name) {
  if (!template_name.empty() && is_separator(template_name[0])) return false;
  if (template_name.size() >= 2 && is_ascii_letter(template_name[0]) && template_name[1] == u':') {
    return false;
  }
  std::size_t segment_start = 0;
  for (std::size_t i = 0; i <= template_name.size(); ++i) {
    if (i < template_name.size() && !is_separator(template_name[i])) continue;
    if (template_name.compare(segment_start, i - segment_start, u"..") == 0) return false;
    segment_start = i + 1;
  }
  return true;
}

}  // namespace morvex
