/*
 * Writes the catalogue data onto the new part as named attributes, one host call each. The
 * parameter list is spread over numbered attributes, and the count that the splitting answers is
 * stored after them, so that the pieces can be found again.
 */
#include "partgen/catalogue_attributes.h"

#include <string>

#include "common/text.h"

namespace morvex {

int for_each_parameter_chunk(std::u16string_view parameter_list,
                             const std::function<void(int, std::u16string_view)>& chunk) {
  int number = 0;
  // substr shortens the last piece by itself: 150 units give pieces of 65, 65 and 20. An empty
  // list makes no call and answers 0. A cut may fall in the middle of a parameter, so the pieces
  // must be joined in number order before they are read.
  for (std::size_t from = 0; from < parameter_list.size(); from += kParameterChunkLength) {
    chunk(++number, parameter_list.substr(from, kParameterChunkLength));
  }
  return number;
}

void write_catalogue_attributes(Host& host, tag_t new_part, const std::u16string& order_code,
                                const std::u16string& parameter_list, const TailFields& tail) {
  host.assign_text_attribute(new_part, "Zu_Order", order_code);
  const int chunk_count =
      for_each_parameter_chunk(parameter_list, [&](int number, std::u16string_view text) {
        host.assign_text_attribute(new_part, u"Zu_ParaList_" + from_ascii(std::to_string(number)),
                                   std::u16string(text));
      });
  host.assign_integer_attribute(new_part, "Zu_ParaListNum", chunk_count);
  host.assign_text_attribute(new_part, "Zu_Photo", tail.photo);
  host.assign_text_attribute(new_part, "Zu_PartName", tail.part_name);
  host.assign_text_attribute(new_part, "Zu_Brand", tail.brand);
  host.assign_text_attribute(new_part, "Zu_Material", tail.material);
  host.assign_text_attribute(new_part, "Zu_Delivery", tail.delivery);
  host.assign_text_attribute(new_part, "Zu_ISSET", tail.isset);
  host.assign_text_attribute(new_part, "ZU_TYPE", tail.type_attr);
  host.assign_text_attribute(new_part, "Zu_BOMTYPE", u"7");
  // The part counts as an assembly when the host answers a root occurrence for it.
  const bool is_assembly = host.ask_root_part_occ(new_part) != NULL_TAG;
  host.assign_text_attribute(new_part, "Zu_isAssem", is_assembly ? u"1" : u"0");
}

}  // namespace morvex
