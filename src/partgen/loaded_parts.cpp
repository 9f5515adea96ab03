/*
 * Walks the host's parts from index 0 and asks for a file name only once the tag is known not to
 * be NULL_TAG.
 */
#include "partgen/loaded_parts.h"

namespace morvex {

std::vector<std::u16string> loaded_part_files(Host& host) {
  std::vector<std::u16string> files;
  const int count = host.ask_num_parts();
  for (int n = 0; n < count; ++n) {
    const tag_t part = host.ask_nth_part(n);
    if (part == NULL_TAG) continue;
    std::u16string file = host.ask_part_name(part);
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace morvex
