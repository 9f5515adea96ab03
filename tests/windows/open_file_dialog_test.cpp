// The real common item dialog, shown with the download file's settings and
// answered from a helper thread.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "download/select_download_file.h"
#include "platform/make_platform.h"
#include "scratch_folder.h"
#include "window_probe.h"

namespace morvex {
namespace {

using testing::DialogHelper;
using testing::ScratchFolder;

// What the helper saw of the dialog.
struct DialogView {
  std::u16string title;
  std::vector<std::u16string> filter_names;
  // CB_GETCURSEL answers -1 as well when nothing is selected, so 0 can only come from a real
  // selection.
  int selected_filter = -1;
  std::string files_listed_first;   // with the first filter
  std::string files_listed_second;  // with the second
};

// An error from CB_GETCOUNT is -1, which skips the loop and gives an empty list.
std::vector<std::u16string> combo_items(HWND combo) {
  std::vector<std::u16string> items;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXTLEN leaves out the terminating null: "All Files (*.*)" counts 15, so the buffer
    // gets 16 units.
    std::u16string item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1,
                        u'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    // The length may be reported larger than the text is, so the item is cut at its terminator and
    // not at the size asked for.
    item.resize(item.find(u'\0'));
    items.push_back(item);
  }
  return items;
}

// The names in the dialog's file list, sorted.
std::vector<std::u16string> listed_files(HWND dialog) {
  std::vector<std::u16string> names;
  const HWND list = testing::descendant_of_class(dialog, u"SysListView32");
  // No list view counts as no files. The callers ask again inside wait_until, so looking too early
  // is not an error.
  if (!list) return names;
  const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t name[MAX_PATH] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = name;
    item.cchTextMax = MAX_PATH;
    // The list view writes through the pointer inside item. That works because the dialog runs in
    // this same process, only on another thread.
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
    names.push_back(reinterpret_cast<const char16_t*>(name));
  }
  // Sorting lets the tests compare with a fixed text whatever order the dialog shows.
  std::sort(names.begin(), names.end());
  return names;
}

std::string joined(const std::vector<std::u16string>& names) {
  std::string text;
  for (const std::u16string& name : names) text += (text.empty() ? "" : " ") + to_utf8(name);
  return text;
}

// Relies on the file name box being the first Edit that children_of_class lists; another one
// listed before it would get the typed text.
HWND file_name_box(HWND dialog) {
  const std::vector<HWND> edits = testing::children_of_class(dialog, u"Edit");
  return edits.empty() ? nullptr : edits.front();
}

// Types a name into the file name box and presses Open.
void open_name(HWND dialog, const std::u16string& name) {
  // Within one process this sends WM_SETTEXT and returns after the dialog's thread has handled it,
  // so the name is in place before Open is pressed.
  SetWindowTextW(file_name_box(dialog), reinterpret_cast<const wchar_t*>(name.c_str()));
  testing::press(GetDlgItem(dialog, IDOK));
}

class Win32OpenFileDialog : public ::testing::Test {
 protected:
  Win32OpenFileDialog() {
    // One file that the first filter lets through and one that only the second does.
    folder_.write(u"item.dat", "Version_Start\n");
    folder_.write(u"notes.txt", "not a download file\n");
  }

  // Shows the dialog on this thread while answer works it from another.
  std::optional<std::u16string> show(std::function<bool(HWND dialog)> answer) {
    const std::u16string title = download_file_dialog_settings().title;
    // Written by the helper and read on this thread only after the join, so it needs no lock.
    bool answered = false;
    // Has to start before choose_file_to_open, which does not return until the dialog closes.
    DialogHelper helper([&](DWORD main_thread) {
      const HWND dialog = testing::wait_for_window(main_thread, title);
      // Stops at the first failure; an answer counts only once the dialog has really gone.
      answered = dialog && answer(dialog) && testing::wait_until_gone(dialog);
      return answered;
    });
    std::optional<std::u16string> choice =
        platform_->choose_file_to_open(download_file_dialog_settings());
    helper.join();
    EXPECT_TRUE(answered) << "the dialog did not take the helper's answer";
    return choice;
  }

  // The same for the several-files dialog.
  std::vector<std::u16string> show_several(std::function<bool(HWND dialog)> answer) {
    const std::u16string title = download_files_dialog_settings().title;
    bool answered = false;
    DialogHelper helper([&](DWORD main_thread) {
      const HWND dialog = testing::wait_for_window(main_thread, title);
      answered = dialog && answer(dialog) && testing::wait_until_gone(dialog);
      return answered;
    });
    std::vector<std::u16string> choice =
        platform_->choose_files_to_open(download_files_dialog_settings());
    helper.join();
    EXPECT_TRUE(answered) << "the dialog did not take the helper's answer";
    return choice;
  }

  // Opens the scratch folder in the dialog and waits until it lists it:
  // until its download files are listed, not merely some entries, since the
  // folder the dialog starts in may list some too (a slow machine still
  // shows that one when the next name is typed).
  bool open_folder(HWND dialog, const std::string& download_files) {
    open_name(dialog, folder_.windows_path());
    return testing::wait_until([&] { return joined(listed_files(dialog)) == download_files; });
  }

  ScratchFolder folder_;
  std::unique_ptr<Platform> platform_ = make_platform();
};

TEST_F(Win32OpenFileDialog, ShowsItsTitleAndBothFiltersWithTheFirstSelected) {
  DialogView view;
  const std::optional<std::u16string> choice = show([&](HWND dialog) {
    view.title = testing::text_of(dialog);
    const std::vector<HWND> combos = testing::children_of_class(dialog, u"ComboBox");
    if (combos.empty()) return false;
    view.filter_names = combo_items(combos.front());
    view.selected_filter = static_cast<int>(SendMessageW(combos.front(), CB_GETCURSEL, 0, 0));
    // A folder name opens the folder; its list then shows what the filter
    // lets through, once the folder has been read.
    open_name(dialog, folder_.windows_path());
    // The result is not used: if the list never matches, the last listing seen stays in view and
    // the comparison at the end shows it.
    testing::wait_until([&] {
      view.files_listed_first = joined(listed_files(dialog));
      return view.files_listed_first == "item.dat";
    });
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand. Without it the dialog would not learn of the new filter.
    SendMessageW(combos.front(), CB_SETCURSEL, 1, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combos.front()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combos.front()));
    testing::wait_until([&] {
      view.files_listed_second = joined(listed_files(dialog));
      return view.files_listed_second == "item.dat notes.txt";
    });
    testing::press(GetDlgItem(dialog, IDCANCEL));
    return true;
  });
  EXPECT_FALSE(choice);
  EXPECT_EQ(to_utf8(view.title), "Please Select Download dat file");
  ASSERT_EQ(view.filter_names.size(), 2u);
  EXPECT_EQ(to_utf8(view.filter_names[0]), "Excel Files (*.dat)");
  EXPECT_EQ(to_utf8(view.filter_names[1]), "All Files (*.*)");
  EXPECT_EQ(view.selected_filter, 0);
  EXPECT_EQ(view.files_listed_first, "item.dat");
  EXPECT_EQ(view.files_listed_second, "item.dat notes.txt");
}

TEST_F(Win32OpenFileDialog, ANameWithoutExtensionGetsTheDefaultOne) {
  const std::optional<std::u16string> choice = show([&](HWND dialog) {
    // The folder has item.dat but nothing called just "item", so the name can be accepted only
    // with the extension added.
    open_name(dialog, folder_.windows_path(u"item"));
    return true;
  });
  ASSERT_TRUE(choice);
  EXPECT_EQ(to_utf8(*choice), to_utf8(folder_.windows_path(u"item.dat")));
}

TEST_F(Win32OpenFileDialog, RefusesAMissingFileAndStaysOpen) {
  bool refused = false;
  bool stayed_open = false;
  const std::optional<std::u16string> choice = show([&](HWND dialog) {
    open_name(dialog, folder_.windows_path(u"missing.dat"));
    const HWND complaint =
        testing::wait_for_other_window(GetWindowThreadProcessId(dialog, nullptr), dialog);
    // Any other window of the dialog's thread counts as the complaint; its text is not checked.
    refused = complaint != nullptr;
    if (!refused) return false;
    testing::close_by_title_bar(complaint);
    // The complaint must be gone before the next name is typed, as the dialog cannot be used
    // beneath it.
    if (!testing::wait_until_gone(complaint)) return false;
    stayed_open = IsWindowVisible(dialog) != FALSE;
    // An existing file ends the dialog; otherwise show would go on waiting for it.
    open_name(dialog, folder_.windows_path(u"item.dat"));
    return true;
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(stayed_open);
  ASSERT_TRUE(choice);
  EXPECT_EQ(to_utf8(*choice), to_utf8(folder_.windows_path(u"item.dat")));
}

// NX's main window owns the dialog and cannot be used while it shows; where
// NX has none the dialog has no owner.
TEST_F(Win32OpenFileDialog, IsOwnedByTheWindowItWasGivenWhichWaitsForIt) {
  testing::HiddenWindow nx_window;
  ASSERT_TRUE(nx_window.get());
  // The cast gives both elements the type HWND, without which the braced list has no common type.
  for (HWND owner : {nx_window.get(), static_cast<HWND>(nullptr)}) {
    SCOPED_TRACE(owner ? "NX's window" : "no window");
    // The same platform serves both rounds, so the second also shows that a null owner replaces
    // the earlier one.
    platform_->set_dialog_owner(owner);
    testing::OwnerView view;
    show([&](HWND dialog) {
      // Taken before Cancel is pressed, because the owner is disabled only while the dialog shows.
      view = testing::owner_view_of(dialog);
      testing::press(GetDlgItem(dialog, IDCANCEL));
      return true;
    });
    EXPECT_EQ(view.owner, owner);
    EXPECT_EQ(view.owner_usable, owner == nullptr);
    EXPECT_TRUE(IsWindowEnabled(nx_window.get())) << "usable again once the dialog is gone";
  }
}

// dismiss is a plain function pointer, so the lambdas in the table must capture nothing.
struct WayToDismiss {
  const char* name;
  void (*dismiss)(HWND dialog);
};

const WayToDismiss kDismissals[] = {
    {"Cancel button", [](HWND dialog) { testing::press(GetDlgItem(dialog, IDCANCEL)); }},
    {"title bar's close button", [](HWND dialog) { testing::close_by_title_bar(dialog); }},
    {"Esc key", [](HWND dialog) { testing::press_key(dialog, VK_ESCAPE); }},
};

TEST_F(Win32OpenFileDialog, CancelCloseAndEscAnswerNothing) {
  for (const WayToDismiss& way : kDismissals) {
    SCOPED_TRACE(way.name);
    const std::optional<std::u16string> choice = show([&](HWND dialog) {
      SetWindowTextW(file_name_box(dialog), L"item.dat");  // what was typed does not count
      // show then waits for the window to go, so a way that leaves the dialog open fails under its
      // own name.
      way.dismiss(dialog);
      return true;
    });
    EXPECT_FALSE(choice);
  }
}

// Several names typed in the file name box, each in quotes, as the dialog
// takes them; the paths come back in the order the dialog gives them.
TEST_F(Win32OpenFileDialog, SeveralQuotedNamesAreChosenTogether) {
  folder_.write(u"other.dat", "Version_Start\n");
  std::u16string title;
  const std::vector<std::u16string> choice = show_several([&](HWND dialog) {
    title = testing::text_of(dialog);
    if (!open_folder(dialog, "item.dat other.dat")) return false;
    open_name(dialog, u"\"item.dat\" \"other.dat\"");
    return true;
  });
  EXPECT_EQ(to_utf8(title), "Please Select Download dat files");
  ASSERT_EQ(choice.size(), 2u);
  EXPECT_EQ(to_utf8(choice[0]), to_utf8(folder_.windows_path(u"item.dat")));
  EXPECT_EQ(to_utf8(choice[1]), to_utf8(folder_.windows_path(u"other.dat")));
}

TEST_F(Win32OpenFileDialog, OneNameInTheSeveralFilesDialogIsOneFileAndCancelIsNone) {
  EXPECT_EQ(show_several([&](HWND dialog) {
              open_name(dialog, folder_.windows_path(u"item"));
              return true;
            }),
            std::vector<std::u16string>{folder_.windows_path(u"item.dat")});
  for (const WayToDismiss& way : kDismissals) {
    SCOPED_TRACE(way.name);
    EXPECT_TRUE(show_several([&](HWND dialog) {
                  SetWindowTextW(file_name_box(dialog), L"\"item.dat\" \"other.dat\"");
                  way.dismiss(dialog);
                  return true;
                }).empty());
  }
}

}  // namespace
}  // namespace morvex
