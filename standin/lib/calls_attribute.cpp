// Attributes of text and integer type, kept in the order first written.
#include <string>

#include "code_page.h"
#include "common/text.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

namespace {

// NX counts a text value's characters once it has taken the text from the
// code page, as Windows counts them: in UTF-16 units, so that a character
// beyond the BMP counts twice and a double-byte character of 936 once.
std::size_t characters_of(const std::string& utf8) { return morvex::decode_utf8(utf8).size(); }

}  // namespace

extern "C" {

int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value) {
  return run_call<int>("UF_ATTR_assign", kNotInitialized, [&](HostCall& call) {
    call.arg("object", object);
    call.text_arg("title", title);
    call.arg("type", value.type);
    Attribute attribute;
    if (value.type == UF_ATTR_string) {
      call.text_arg("value", value.value.string);
      if (value.value.string == nullptr) return kBadArgument;
      attribute.type = AttributeType::text;
      attribute.text = utf8_from_host(value.value.string);
    } else if (value.type == UF_ATTR_integer) {
      call.arg("value", value.value.integer);
      attribute.type = AttributeType::integer;
      attribute.integer = value.value.integer;
    } else {
      call.error("only text (5) and integer (1) attributes are kept");
      return kBadArgument;
    }
    if (call.injected()) return kInjectedFailure;
    if (title == nullptr || *title == '\0') return kBadArgument;
    if (attribute.type == AttributeType::text &&
        characters_of(attribute.text) > UF_ATTR_MAX_STRING_NCHARS) {
      call.error("a text value of more than " + std::to_string(UF_ATTR_MAX_STRING_NCHARS) +
                 " characters");
      return kBadArgument;
    }
    Part* part = call.session().find_part(object);
    if (part == nullptr) return kNoSuchObject;
    attribute.title = utf8_from_host(title);
    std::vector<Attribute>& attributes = part->content.attributes;
    const auto [place, is_new] =
        part->attribute_positions.try_emplace(attribute.title, attributes.size());
    if (is_new) {
      attributes.push_back(std::move(attribute));
    } else {
      attributes[place->second] = std::move(attribute);
    }
    return 0;
  });
}

}  // extern "C"
