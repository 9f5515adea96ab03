// A text converted to the thread's ANSI code page for one host call.
#ifndef MORVEX_HOST_NARROW_TEXT_H
#define MORVEX_HOST_NARROW_TEXT_H

#include <optional>
#include <string>

#include "platform/platform.h"

namespace morvex {

class NarrowText {
 public:
  NarrowText(Platform& platform, const std::u16string& text) : text_(platform.to_ansi(text)) {}
  // The converted text, or a null pointer when the conversion failed. The
  // host may be handed it as a writable buffer; it lives as long as this.
  char* get() { return text_ ? text_->data() : nullptr; }

 private:
  std::optional<std::string> text_;
};

}  // namespace morvex

#endif
