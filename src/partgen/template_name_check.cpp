/*
 * Refuses a template name that would lead out of the catalogue folder, by scanning the text of the
 * name. The same scan runs on the name as written and on its code page form, and both must pass;
 * when the conversion fails, the written name alone decides.
 */
#include <optional>
#include <string>

#include "partgen/part_naming.h"
#include "platform/code_page_round_trip.h"

namespace morvex {
namespace {

bool is_separator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

bool template_name_stays_inside(const std::u16string& template_name) {
  if (template_name.find(u':') != std::u16string::npos) return false;
  // The template's file is named after what follows the last separator:
  // without it the name is the folder's own.
  if (template_name.empty() || is_separator(template_name.back())) return false;
  std::size_t segment_start = 0;
  // Running one step past the end closes the last segment too: in "a\..", i = 4 compares the two
  // units from 2.
  for (std::size_t i = 0; i <= template_name.size(); ++i) {
    if (i < template_name.size() && !is_separator(template_name[i])) continue;
    if (template_name.compare(segment_start, i - segment_start, u"..") == 0) return false;
    segment_start = i + 1;
  }
  return true;
}

Status check_template_name(Platform& platform, const std::u16string& template_name) {
  const std::optional<std::u16string> received = through_code_page(platform, template_name);
  if (template_name_stays_inside(template_name) &&
      (!received || template_name_stays_inside(*received))) {
    return Done{};
  }
  return Failure(u"The template name leaves the catalogue folder: " + template_name);
}

}  // namespace morvex
