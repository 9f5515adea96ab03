#include "download/version_check.h"

#include <cstddef>

namespace morvex {
namespace {

char16_t lower_ascii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Whether text begins with the lower-case ASCII prefix, letters in any case.
bool starts_with_ignoring_case(const std::u16string& text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower_ascii(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

UpdatePrompt update_prompt() {
  UpdatePrompt prompt;
  // The texts are the ones users have always seen, misspellings included.
  prompt.text =
      u"The new version is available. Click \"Update\" to download or \"Later\" to contiue.\n"
      u"Caution: Using old version may cause error during import model.";
  prompt.caption = u"Update to the lastest version:";
  prompt.style = kMbOkCancel | kMbIconWarning;
  prompt.ok_label = u"&Update";
  prompt.cancel_label = u"&Later";
  return prompt;
}

bool is_web_address(const std::u16string& address) {
  // The shell's "open" runs a program's path, so only a web address may go
  // to it; something must follow the scheme.
  for (std::u16string_view scheme :
       {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
    if (address.size() > scheme.size() && starts_with_ignoring_case(address, scheme)) return true;
  }
  return false;
}

ReadVerdict check_version(Platform& platform, Host& host, const std::u16string& version,
                          const std::u16string& update_url) {
  if (version == kProgramVersion) return ReadVerdict::continue_reading;

  // Later, Esc, the close button and a box that could not be shown all
  // carry on with the import.
  if (platform.show_update_prompt(update_prompt()) != kIdOk) return ReadVerdict::continue_reading;

  if (is_web_address(update_url)) {
    platform.open_address(update_url);
  } else {
    host.message(u"The update address was not opened, since it is not a web address: " +
                 update_url);
  }
  return ReadVerdict::end_import;
}

}  // namespace morvex
