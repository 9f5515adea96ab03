#include "download/select_download_file.h"

namespace morvex {

OpenFileDialogSettings download_file_dialog_settings() {
  OpenFileDialogSettings settings;
  settings.title = u"Please Select Download dat file";
  // The vendor's catalogue has always labelled its .dat files this way.
  settings.filters = {{u"Excel Files (*.dat)", u"*.dat"}, {u"All Files (*.*)", u"*.*"}};
  settings.default_extension = u"dat";
  settings.flags = kOfnReadOnly | kOfnFileMustExist;
  return settings;
}

std::optional<std::u16string> select_download_file(Platform& platform) {
  return platform.choose_file_to_open(download_file_dialog_settings());
}

OpenFileDialogSettings download_files_dialog_settings() {
  OpenFileDialogSettings settings = download_file_dialog_settings();
  settings.title = u"Please Select Download dat files";
  settings.flags |= kOfnAllowMultiSelect;
  return settings;
}

std::vector<std::u16string> select_download_files(Platform& platform) {
  return platform.choose_files_to_open(download_files_dialog_settings());
}

}  // namespace morvex
