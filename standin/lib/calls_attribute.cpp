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

// Adds an attribute to a part or overwrites the one of the same title. The value is a union, so
// its type decides which member may be read, and the part is looked up only after all arguments
// have passed.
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
    // The limit applies to the converted text, not to the bytes passed in. A text of exactly the
    // maximum length is accepted.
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
    // The map leads from a title to an index in the vector. With A and B stored, a new C gets
    // index 2, the size before the push, and is then pushed to that very place. Writing A again
    // finds index 0 and overwrites it there, so the order stays. Removing or reordering elements
    // would need the map to be changed with them.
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

// A missing title is no error: the call returns 0 with the type UF_ATTR_none, so a caller has to
// look at the type as well as the return code.
int UF_ATTR_read_value(tag_t object, char* title, int type, UF_ATTR_value_t* value) {
  return run_call<int>("UF_ATTR_read_value", kNotInitialized, [&](HostCall& call) {
    call.arg("object", object);
    call.text_arg("title", title);
    call.arg("type", type);
    if (value == nullptr) return kBadArgument;
    // Cleared ahead of the remaining checks, so that their failures, too, leave the type at none
    // and the string null.
    value->type = UF_ATTR_none;
    value->value.string = nullptr;
    if (call.injected()) return kInjectedFailure;
    if (type != UF_ATTR_any && type != UF_ATTR_string && type != UF_ATTR_integer) {
      call.error("only the types any (6), text (5) and integer (1) are read");
      return kBadArgument;
    }
    if (title == nullptr || *title == '\0') return kBadArgument;
    Part* part = call.session().find_part(object);
    if (part == nullptr) return kNoSuchObject;
    const auto place = part->attribute_positions.find(utf8_from_host(title));
    if (place == part->attribute_positions.end()) {
      call.out("type", UF_ATTR_none);
      return 0;
    }
    const Attribute& attribute = part->content.attributes[place->second];
    const int found = attribute.type == AttributeType::text ? UF_ATTR_string : UF_ATTR_integer;
    // An attribute of another type than asked reads as none.
    if (type != UF_ATTR_any && type != found) {
      call.out("type", UF_ATTR_none);
      return 0;
    }
    if (found == UF_ATTR_string) {
      // The caller gets a text newly made by the session's memory, in the host's code page, while
      // the record below keeps the stored UTF-8.
      value->value.string = call.session().memory().new_text(host_from_utf8(attribute.text));
      call.out("value", attribute.text);
    } else {
      value->value.integer = attribute.integer;
      call.out("value", attribute.integer);
    }
    value->type = found;
    call.out("type", found);
    return 0;
  });
}

}  // extern "C"
