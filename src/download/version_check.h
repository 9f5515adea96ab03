#ifndef MORVEX_DOWNLOAD_VERSION_CHECK_H
#define MORVEX_DOWNLOAD_VERSION_CHECK_H

#include <string>

#include "download/download_record.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/web_address.h"

namespace morvex {

// The version this program answers to.
inline constexpr char16_t kProgramVersion[] = u"2.00.0000";

// The update prompt with its texts and relabelled buttons.
UpdatePrompt update_prompt();

// Compares version with the program's own; when they differ, shows the
// update prompt. "Update" opens update_url (only a web address, in the
// ASCII form web_address_for_shell gives it; otherwise the user is told it
// was not opened) and answers end_import; any other answer continues.
ReadVerdict check_version(Platform& platform, Host& host, const std::u16string& version,
                          const std::u16string& update_url);

}  // namespace morvex

#endif
