#include "part_names.h"

#include <string_view>

#include "common/case_rule.h"
#include "common/text.h"

namespace morvex::standin {
namespace {

// UTF-8 as UTF-16 with "/" for "\", each byte of a part that is not
// well-formed UTF-8 standing for itself, so that two different names never
// read alike.
std::u16string comparable(std::string_view path) {
  std::u16string out = decode_utf8_keeping_bytes(path);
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
