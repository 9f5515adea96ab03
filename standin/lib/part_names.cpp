#include "part_names.h"

#include <string_view>

#include "platform/case_rule.h"

namespace morvex::standin {
namespace {

// UTF-8 as UTF-16 with "/" for "\". A byte that begins no valid sequence
// stands for itself as a lone low surrogate, so that two different names
// never read alike.
std::u16string comparable(std::string_view path) {
  std::u16string out;
  out.reserve(path.size());
  std::size_t i = 0;
  while (i < path.size()) {
    const unsigned char lead = static_cast<unsigned char>(path[i]);
    const int extra = lead < 0x80         ? 0
                      : (lead >> 5) == 6  ? 1
                      : (lead >> 4) == 14 ? 2
                      : (lead >> 3) == 30 ? 3
                                          : -1;
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < path.size();
    char32_t code = extra > 0 ? (lead & (0x3F >> extra)) : lead;
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(path[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(static_cast<char16_t>(0xDC00 | lead));
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (code == u'\\') code = u'/';
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

}  // namespace

std::string name_key(const std::string& native_path) {
  const std::u16string folded = folded_case(comparable(native_path));
  // The units' bytes, as they are: the key is compared, never shown.
  return std::string(reinterpret_cast<const char*>(folded.data()),
                     folded.size() * sizeof(char16_t));
}

}  // namespace morvex::standin
