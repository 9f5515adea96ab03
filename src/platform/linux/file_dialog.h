// The open-file dialog at the console. The answer is a Windows path
// (Z:\...) or a Linux path, absolute or relative to the working folder;
// "cancel" or the end of the input cancels. Where several files may be
// chosen, the answer names them on one line, separated by "|".
#ifndef MORVEX_PLATFORM_LINUX_FILE_DIALOG_H
#define MORVEX_PLATFORM_LINUX_FILE_DIALOG_H

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/console.h"
#include "platform/platform.h"

namespace morvex {

// Answers the chosen file's full Windows path, as GetPathName reports it:
// absolute, without "." or ".." parts, with the default extension added to
// a name that has none. With kOfnFileMustExist a missing file or a folder
// is refused and the dialog asks again.
std::optional<std::u16string> run_file_dialog(Console& console,
                                              const OpenFileDialogSettings& settings);

// The same for several files: each path of the answer as above, in the
// order given, blanks around each ignored. An answer of which any path is
// refused is refused as a whole and the dialog asks again, as Windows'
// dialog refuses a list with a missing file. None: cancelled.
std::vector<std::u16string> run_files_dialog(Console& console,
                                             const OpenFileDialogSettings& settings);

// The save-file dialog: an empty answer takes the offered name
// (settings.initial_name), anything else is a path as above. With
// kOfnPathMustExist a folder that is not there is refused, and a folder is
// never a file name; with kOfnOverwritePrompt a name where something stands
// is chosen only once "yes" answers whether to replace it (anything else
// asks for a name again).
std::optional<std::u16string> run_save_dialog(Console& console,
                                              const OpenFileDialogSettings& settings);

}  // namespace morvex

#endif
