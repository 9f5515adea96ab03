#include "partgen/part_naming.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"
#include "platform/code_page_round_trip.h"

namespace morvex {
namespace {

constexpr std::size_t kOrderStemLength = 14;

// Windows reads a slash as a separator too: the template's file is named
// after the last of either.
std::u16string after_last_separator(const std::u16string& path) {
  const std::size_t last = path.find_last_of(u"\\/");
  return last == std::u16string::npos ? path : path.substr(last + 1);
}

std::u16string two_digits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return from_ascii(buffer);
}

bool forbidden_in_file_name(char16_t unit) {
  switch (unit) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
      return true;
    default:
      return unit <= 0x001F;
  }
}

// A file already lies there, or the session holds a part of that name:
// saving under it would overwrite a part that may already be placed.
bool name_taken(Host& host, Platform& platform, const std::u16string& part_path) {
  if (platform.exists(part_path)) return true;
  return host.ask_part_tag(part_path) != NULL_TAG;
}

}  // namespace

std::u16string folder_of(const std::u16string& path) {
  const std::size_t last = path.rfind(u'\\');
  if (last == std::u16string::npos) return u"\\";
  return path.substr(0, last) + u"\\";
}

std::u16string order_stem_of(const std::u16string& order_code) {
  std::u16string stem = order_code.substr(0, kOrderStemLength);
  for (char16_t& unit : stem) {
    if (forbidden_in_file_name(unit)) unit = u'_';
  }
  return stem;
}

NamingResult derive_part_naming(Host& host, Platform& platform, const std::u16string& download_path,
                                const std::u16string& template_name,
                                const std::u16string& order_code) {
  NamingResult result;
  PartNaming& naming = result.naming;

  naming.download_dir = folder_of(download_path);
  naming.template_path = naming.download_dir + template_name + u".prt";

  result.work_part = host.ask_work_part();
  const tag_t root_occurrence = host.ask_root_part_occ(result.work_part);
  const std::u16string work_part_file = root_occurrence != NULL_TAG
                                            ? host.ask_component_part_file(root_occurrence)
                                            : host.ask_part_name(result.work_part);
  naming.assembly_dir = folder_of(work_part_file);

  const LocalTime now = platform.local_time();
  naming.date_stamp = two_digits(now.month) + two_digits(now.day);
  naming.time_stamp = two_digits(now.hour) + two_digits(now.minute) + two_digits(now.second);

  naming.order_stem = order_stem_of(order_code);
  // The host gets the name in the code page, where a look-alike (a
  // full-width solidus, say) may become the very character replaced above,
  // and a character the code page lacks becomes "?": judge each unit as the
  // host will see it.
  for (char16_t& unit : naming.order_stem) {
    const std::u16string_view one(&unit, 1);
    if (!survives_code_page(platform, one)) unit = u'_';
  }
  const std::u16string separator = order_code.size() > kOrderStemLength ? u"..." : u"_";
  const std::u16string stamped_name =
      u"Zu_" + naming.order_stem + separator + naming.date_stamp + naming.time_stamp;

  // assembly_dir ends with a backslash and another one follows: stored
  // parts and callers rely on the doubled separator.
  const std::u16string folder_and_prefix = naming.assembly_dir + u"\\";
  naming.new_part_path = folder_and_prefix + stamped_name + u".prt";
  naming.instance_name = stamped_name;
  for (int copy = 2; name_taken(host, platform, naming.new_part_path); ++copy) {
    naming.instance_name = stamped_name;
    naming.instance_name += u'_';
    naming.instance_name += from_ascii(std::to_string(copy));
    naming.new_part_path = folder_and_prefix;
    naming.new_part_path += naming.instance_name;
    naming.new_part_path += u".prt";
  }

  naming.clone_suffix = u"_" + naming.date_stamp + naming.time_stamp;
  // The host names the copy after the template name as it receives it, in
  // the code page, where a full-width look-alike may have become a
  // separator.
  naming.template_base =
      after_last_separator(through_code_page(platform, template_name).value_or(template_name));
  return result;
}

Status check_work_part_folder(const NamingResult& named) {
  if (named.work_part != NULL_TAG && named.naming.assembly_dir != u"\\") return Done{};
  return Failure(u"The folder of the work part is not known, so no part was made.");
}

}  // namespace morvex
