#include "download/version_check.h"

namespace morvex {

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

ReadVerdict check_version(Platform& platform, Host& host, const std::u16string& version,
                          const std::u16string& update_url) {
  if (version == kProgramVersion) return ReadVerdict::continue_reading;

  // Later, Esc, the close button and a box that could not be shown all
  // carry on with the import.
  if (platform.show_update_prompt(update_prompt()) != kIdOk) return ReadVerdict::continue_reading;

  // The shell is handed the address in ASCII, as the gate read it.
  if (const std::optional<std::u16string> address = web_address_for_shell(update_url)) {
    platform.open_address(*address);
  } else {
    host.message(u"The update address was not opened, since it is not a web address: " +
                 update_url);
  }
  return ReadVerdict::end_import;
}

}  // namespace morvex
