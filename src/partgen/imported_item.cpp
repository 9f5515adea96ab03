/*
 * Searches the parts loaded in the session for one that already holds the configured item, and
 * words the question that offers to place it again. The folder is tested before the attributes and
 * the file on disk last, so a part from elsewhere costs no attribute reads. The first part to pass
 * every test ends the search, and its path yields the names in the result.
 */
#include "partgen/imported_item.h"

#include <string_view>

#include "common/case_rule.h"
#include "common/text.h"
#include "partgen/catalogue_attributes.h"
#include "partgen/part_naming.h"

namespace morvex {
namespace {

// Strips every final backslash, since part paths may carry a doubled one: "D:\A\\x.prt" and the
// folder "D:\A\" both come down to "D:\A".
std::u16string_view without_final_backslashes(std::u16string_view folder) {
  while (!folder.empty() && folder.back() == u'\\') folder.remove_suffix(1);
  return folder;
}

// Whether the part carries the item's order code and parameter list.
bool carries_item(Host& host, tag_t part, const std::u16string& order_code,
                  const std::u16string& parameter_list) {
  const std::optional<std::u16string> order = host.read_text_attribute(part, kOrderAttribute);
  if (!order || *order != order_code) return false;
  bool same = true;
  const int chunks =
      for_each_parameter_chunk(parameter_list, [&](int number, std::u16string_view text) {
        // The callback cannot end the walk, so after a mismatch the remaining chunks are passed
        // over without asking the host.
        if (!same) return;
        const std::optional<std::u16string> chunk =
            host.read_text_attribute(part, parameter_chunk_title(number));
        same = chunk && *chunk == text;
      });
  // No chunk beyond the list's own: a longer list is another item.
  return same && !host.read_text_attribute(part, parameter_chunk_title(chunks + 1));
}

}  // namespace

std::optional<ImportedItem> find_imported_item(Host& host, Platform& platform, tag_t work_part,
                                               const std::u16string& assembly_dir,
                                               const std::u16string& order_code,
                                               const std::u16string& parameter_list) {
  const std::u16string_view folder = without_final_backslashes(assembly_dir);
  const int count = host.ask_num_parts();
  for (int n = 0; n < count; ++n) {
    const tag_t part = host.ask_nth_part(n);
    if (part == NULL_TAG || part == work_part) continue;
    std::u16string path = host.ask_part_name(part);
    // The view points into the temporary from folder_of, which lives only until this condition
    // ends; do not store it.
    if (path.empty() || !equal_ignoring_case(without_final_backslashes(folder_of(path)), folder)) {
      continue;
    }
    if (!carries_item(host, part, order_code, parameter_list)) continue;
    // Placed again, the part is found by its file: one that went since it
    // was loaded would leave the assembly referencing nothing.
    if (!names_file(platform.file_attributes(path))) continue;
    ImportedItem item;
    item.part = part;
    item.file_name = path.substr(path.rfind(u'\\') + 1);
    const std::size_t dot = item.file_name.rfind(u'.');
    // Cut at the last dot, as a name may hold others: "Zu_X...0305.prt" gives "Zu_X...0305".
    item.instance_name =
        dot == std::u16string::npos ? item.file_name : item.file_name.substr(0, dot);
    item.part_path = std::move(path);
    return item;
  }
  return std::nullopt;
}

std::u16string place_more_question(const ImportedItem& item) {
  return u"This item is already in the assembly as " + item.file_name +
         u". Place more of it? Yes places more of that part, No makes a new part of the item, "
         u"Cancel ends the import.";
}

}  // namespace morvex
