#include "part_names.h"

#include <optional>
#include <string_view>

#include "common/text.h"
#include "platform/case_rule.h"

namespace morvex::standin {
namespace {

// UTF-8 as UTF-16 with "/" for "\". A byte of a part that is not
// well-formed UTF-8 stands for itself as a lone low surrogate (which no
// well-formed part decodes to), so that two different names never read
// alike.
std::u16string comparable(std::string_view path) {
  std::u16string out;
  out.reserve(path.size());
  while (!path.empty()) {
    const std::optional<Utf8Break> found = first_utf8_break(path);
    out += decode_utf8(path.substr(0, found ? found->offset : path.size()));
    if (!found) break;
    for (std::size_t k = 0; k < found->length; ++k) {
      out.push_back(
          static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(path[found->offset + k])));
    }
    path.remove_prefix(found->offset + found->length);
  }
  for (char16_t& unit : out) {
    if (unit == u'\\') unit = u'/';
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
