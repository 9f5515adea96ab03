/*
 * Turns each host call, matched by its function name, into one observer event, with texts decoded
 * from the ANSI code page; calls of other names pass unreported.
 */
#include "driver/host_call_events.h"

namespace morvex {

ReceivedText HostCallEvents::received(const char* host_text) const {
  // Null must stay apart from an empty text: the observer gets nothing for the one, an empty
  // string for the other.
  if (host_text == nullptr) return std::nullopt;
  return platform_.from_ansi(host_text);
}

// The answer comes by changeable reference but is only read here, so watching leaves it as it was.
void HostCallEvents::after(const HostCall& call, HostCallAnswer& answer) {
  const int code = static_cast<int>(answer);
  if (call.is("uc1601")) {
    observer_.message_shown(received(call.text(0)));
  } else if (call.is("UF_CLONE_add_assembly")) {
    observer_.template_cloned(received(call.text(0)));
  } else if (call.is("UF_MODL_edit_exp")) {
    observer_.expression_edited(received(call.text(0)), code);
  } else if (call.is("UF_WAVE_update_session")) {
    observer_.session_updated(code);
  } else if (call.is("UF_ATTR_assign")) {
    // The object, the title and the value, a text or an integer.
    AssignedAttribute attribute;
    attribute.title = received(call.text(1));
    const HostCallArgument& value = call.argument(2);
    // Whatever is not text counts as an integer, and text then stays empty.
    attribute.integer = value.kind != HostCallArgument::Kind::text;
    if (attribute.integer) {
      attribute.number = static_cast<int>(value.number);
    } else {
      attribute.text = received(value.text);
    }
    observer_.attribute_assigned(attribute, code);
  } else if (call.is("UF_PART_rename")) {
    observer_.part_renamed(received(call.text(1)));
  } else if (call.is("UF_PART_save")) {
    observer_.part_saved(code);
  }
}

}  // namespace morvex
