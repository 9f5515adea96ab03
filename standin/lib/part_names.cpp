#include "part_names.h"

namespace morvex::standin {

std::string name_key(const std::string& native_path) {
  std::string key;
  key.reserve(native_path.size());
  for (std::size_t i = 0; i < native_path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(native_path[i]);
    if (c >= 'A' && c <= 'Z') {
      key.push_back(static_cast<char>(c - 'A' + 'a'));
      continue;
    }
    // U+00C0 to U+00DE (but U+00D7, the multiplication sign) in UTF-8 are
    // C3 80 to C3 9E; their lower-case letters are 0x20 further.
    if (c == 0xC3 && i + 1 < native_path.size()) {
      const unsigned char next = static_cast<unsigned char>(native_path[i + 1]);
      key.push_back(static_cast<char>(c));
      key.push_back(
          static_cast<char>(next >= 0x80 && next <= 0x9E && next != 0x97 ? next + 0x20 : next));
      ++i;
      continue;
    }
    key.push_back(static_cast<char>(c == '\\' ? '/' : c));
  }
  return key;
}

}  // namespace morvex::standin
