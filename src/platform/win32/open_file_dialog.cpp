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
  if (settings.flags & kOfnAllowMultiSelect) options |= FOS_ALLOWMULTISELECT;
  return SUCCEEDED(dialog.SetOptions(options));
}

// The dialog made, set up and shown; null when any of it failed or the
// user cancelled (Cancel and the close button answer
// HRESULT_FROM_WIN32(ERROR_CANCELLED)).
ComRef<IFileOpenDialog> shown_dialog(const OpenFileDialogSettings& settings, void* owner) {
  ComRef<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(dialog.put())))) {
    return {};
  }
  if (!apply_settings(*dialog.get(), settings)) return {};
  if (dialog->Show(static_cast<HWND>(owner)) != S_OK) return {};
  return dialog;
}

std::optional<std::u16string> file_system_path(IShellItem& item) {
  win32::CoTaskText path;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, path.put())) || !path.get()) {
    return std::nullopt;
  }
  return win32::from_wide(path.get());
}

}  // namespace

std::vector<std::u16string> Win32Platform::choose_files_to_open(
    const OpenFileDialogSettings& settings) {
  win32::ComApartment apartment;
  OpenFileDialogSettings several = settings;
  several.flags |= kOfnAllowMultiSelect;
  ComRef<IFileOpenDialog> dialog = shown_dialog(several, dialog_owner_);
  if (!dialog.get()) return {};
  ComRef<IShellItemArray> choices;
  if (FAILED(dialog->GetResults(choices.put()))) return {};
  DWORD count = 0;
  if (FAILED(choices->GetCount(&count))) return {};
  // One item without a file system path spoils the whole choice, as one
  // missing file does in the dialog itself.
  std::vector<std::u16string> paths;
  for (DWORD i = 0; i < count; ++i) {
    ComRef<IShellItem> choice;
    if (FAILED(choices->GetItemAt(i, choice.put()))) return {};
    std::optional<std::u16string> path = file_system_path(*choice.get());
    if (!path) return {};
    paths.push_back(std::move(*path));
  }
  return paths;
}

std::optional<std::u16string> Win32Platform::choose_file_to_open(
    const OpenFileDialogSettings& settings) {
  win32::ComApartment apartment;
  ComRef<IFileOpenDialog> dialog = shown_dialog(settings, dialog_owner_);
  if (!dialog.get()) return std::nullopt;
  ComRef<IShellItem> choice;
  if (FAILED(dialog->GetResult(choice.put()))) return std::nullopt;
  return file_system_path(*choice.get());
}

}  // namespace morvex
