#ifndef MORVEX_DOWNLOAD_SELECT_DOWNLOAD_FILE_H
#define MORVEX_DOWNLOAD_SELECT_DOWNLOAD_FILE_H

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex {

// The settings of the open-file dialog for the download file.
OpenFileDialogSettings download_file_dialog_settings();

// Shows the dialog; answers the full path of the chosen file, or nothing
// when the dialog was not confirmed.
std::optional<std::u16string> select_download_file(Platform& platform);

// The same dialog letting several download files be chosen at once.
OpenFileDialogSettings download_files_dialog_settings();

// Shows it; answers the full paths of the chosen files in the dialog's
// order, none when it was not confirmed.
std::vector<std::u16string> select_download_files(Platform& platform);

}  // namespace morvex

#endif
