// The open-file dialog: the system's common item dialog, shown directly.
#include <windows.h>
// After windows.h, which it needs.
#include <shobjidl.h>

#include <vector>

#include "platform/win32/com_support.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

using win32::ComRef;
using win32::wide;

// What may be chosen and how the dialog starts. Any setting the dialog
// refuses counts as the dialog failing: a dialog without its filters or its
// must-exist rule is not the one the import asks for.
bool apply_settings(IFileOpenDialog& dialog, const OpenFileDialogSettings& settings) {
  if (!settings.filters.empty()) {
    std::vector<COMDLG_FILTERSPEC> specs;
    specs.reserve(settings.filters.size());
    for (const FileFilter& filter : settings.filters) {
      specs.push_back({wide(filter.description), wide(filter.pattern)});
    }
    if (FAILED(dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data()))) return false;
    if (FAILED(dialog.SetFileTypeIndex(1))) return false;  // 1-based: the first entry
  }
  if (!settings.default_extension.empty() &&
      FAILED(dialog.SetDefaultExtension(wide(settings.default_extension)))) {
    return false;
  }
  if (!settings.title.empty() && FAILED(dialog.SetTitle(wide(settings.title)))) return false;
  if (!settings.initial_name.empty() && FAILED(dialog.SetFileName(wide(settings.initial_name)))) {
    return false;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  if (FAILED(dialog.GetOptions(&options))) return false;
  options |= FOS_FORCEFILESYSTEM;
  // The older dialog's "file must exist" includes its folder; the newer one
  // has a flag for each. The read-only check box has no counterpart.
  if (settings.flags & kOfnFileMustExist) options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
  return SUCCEEDED(dialog.SetOptions(options));
}

}  // namespace

std::optional<std::u16string> Win32Platform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  win32::ComApartment apartment;
  ComRef<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.put())))) {
    return std::nullopt;
  }
  if (!apply_settings(*dialog.get(), settings)) return std::nullopt;
  // Cancel and the close button answer HRESULT_FROM_WIN32(ERROR_CANCELLED).
  if (dialog->Show(static_cast<HWND>(dialog_owner_)) != S_OK) return std::nullopt;
  ComRef<IShellItem> choice;
  if (FAILED(dialog->GetResult(choice.put()))) return std::nullopt;
  win32::CoTaskText path;
  if (FAILED(choice->GetDisplayName(SIGDN_FILESYSPATH, path.put())) || !path.get()) {
    return std::nullopt;
  }
  return win32::from_wide(path.get());
}

}  // namespace morvex
