// The save-file dialog: the system's common dialog, GetSaveFileNameW, which
// asks itself before a file that is there is replaced (OFN_OVERWRITEPROMPT).
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

// The dialog's filter list: description and pattern of each, ended by NUL,
// and the list by one more.
std::u16string filter_list(const std::vector<FileFilter>& filters) {
  std::u16string list;
  for (const FileFilter& filter : filters) {
    list += filter.description;
    list += u'\0';
    list += filter.pattern;
    list += u'\0';
  }
  list += u'\0';
  return list;
}

}  // namespace

std::optional<std::u16string> Win32Platform::choose_file_to_save(
    const OpenFileDialogSettings& settings) {
  // Room for the longest path the system takes; the offered name fills it
  // at the start, its folder being where the dialog opens.
  std::vector<wchar_t> name(32768, L'\0');
  const std::size_t offered = std::min(settings.initial_name.size(), name.size() - 1);
  std::copy_n(win32::wide(settings.initial_name), offered, name.begin());
  const std::u16string filters = filter_list(settings.filters);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(dialog_owner_);
  dialog.lpstrFilter = settings.filters.empty() ? nullptr : win32::wide(filters);
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrTitle = settings.title.empty() ? nullptr : win32::wide(settings.title);
  dialog.lpstrDefExt =
      settings.default_extension.empty() ? nullptr : win32::wide(settings.default_extension);
  dialog.Flags = settings.flags | OFN_EXPLORER;
  // Cancel, the close button and a dialog that failed all answer FALSE.
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return win32::from_wide(name.data());
}

}  // namespace morvex
