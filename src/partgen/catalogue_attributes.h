#ifndef MORVEX_PARTGEN_CATALOGUE_ATTRIBUTES_H
#define MORVEX_PARTGEN_CATALOGUE_ATTRIBUTES_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "download/parameter_list.h"
#include "host/host.h"

namespace morvex {

inline constexpr std::size_t kParameterChunkLength = 65;

// The attribute that marks a part as made by an import: its order code.
inline constexpr char kOrderAttribute[] = "Zu_Order";

// The title of the parameter list's chunk of that number (from 1):
// "Zu_ParaList_1" ...
std::u16string parameter_chunk_title(int number);

// Calls chunk(number, text) for the successive pieces of kParameterChunkLength
// UTF-16 units (the last possibly shorter), numbered from 1; answers their count.
int for_each_parameter_chunk(std::u16string_view parameter_list,
                             const std::function<void(int, std::u16string_view)>& chunk);

// An attribute the host refused: the part lacks it.
struct RefusedAttribute {
  std::u16string title;
  std::u16string why;  // in the designer's words
};

// Writes the twelve kinds of catalogue attribute onto the new part, in order;
// one the host refuses does not stop the others. Answers those it refused,
// in order.
std::vector<RefusedAttribute> write_catalogue_attributes(Host& host, tag_t new_part,
                                                         const std::u16string& order_code,
                                                         const std::u16string& parameter_list,
                                                         const TailFields& tail);

// What the designer is told, once the part is saved, of the attributes it
// lacks: which and why.
std::u16string refused_attributes_message(const std::vector<RefusedAttribute>& refused);

}  // namespace morvex

#endif
