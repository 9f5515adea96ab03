#ifndef MORVEX_PARTGEN_CATALOGUE_ATTRIBUTES_H
#define MORVEX_PARTGEN_CATALOGUE_ATTRIBUTES_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "download/parameter_list.h"
#include "host/host.h"

namespace morvex {

inline constexpr std::size_t kParameterChunkLength = 65;

// Calls chunk(number, text) for the successive pieces of kParameterChunkLength
// UTF-16 units (the last possibly shorter), numbered from 1; answers their count.
int for_each_parameter_chunk(std::u16string_view parameter_list,
                             const std::function<void(int, std::u16string_view)>& chunk);

// Writes the twelve kinds of catalogue attribute onto the new part, in order.
void write_catalogue_attributes(Host& host, tag_t new_part, const std::u16string& order_code,
                                const std::u16string& parameter_list, const TailFields& tail);

}  // namespace morvex

#endif
