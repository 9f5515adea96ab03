// Attributes of text and integer type, kept in the order first written.
#include "code_page.h"
#include "host/nx_open.h"
#include "host_call.h"

using namespace morvex::standin;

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
