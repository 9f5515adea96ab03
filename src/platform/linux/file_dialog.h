// The open-file dialog at the console. The answer is a Windows path
// (Z:\...) or a Linux path, absolute or relative to the working folder;
// "cancel" or the end of the input cancels.
#ifndef MORVEX_PLATFORM_LINUX_FILE_DIALOG_H
#define MORVEX_PLATFORM_LINUX_FILE_DIALOG_H

#include <optional>
#include <string>

#include "platform/linux/console.h"
#include "platform/platform.h"

namespace morvex {

// Answers the chosen file's full Windows path, as GetPathName reports it:
// absolute, without "." or ".." parts, with the default extension added to
// a name that has none. With kOfnFileMustExist a missing file or a folder
// is refused and the dialog asks again.
std::optional<std::u16string> run_file_dialog(Console& console,
                                              const OpenFileDialogSettings& settings);

}  // namespace morvex

#endif
