// The real save dialog of the order list, shown with its settings and
// answered from a helper thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "common/text.h"
#include "orderlist/run_order_list.h"
#include "platform/make_platform.h"
#include "scratch_folder.h"
#include "window_probe.h"

namespace morvex {
namespace {

using testing::DialogHelper;
using testing::ScratchFolder;

// The file name box, once the dialog has made it: an edit box, or a combo
// box holding one, as the system's dialog has it.
HWND file_name_box(HWND dialog) {
  constexpr int kFileNameEdit = 0x480;   // edt1
  constexpr int kFileNameCombo = 0x47C;  // cmb13
  HWND box = nullptr;
  testing::wait_until([&] {
    box = GetDlgItem(dialog, kFileNameEdit);
    if (!box) box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) {
      const std::vector<HWND> edits = testing::children_of_class(dialog, u"Edit");
      if (!edits.empty()) box = edits.front();
    }
    return box != nullptr;
  });
  return box;
}

std::u16string text_in(HWND box) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, u'\0');
  GetWindowTextW(box, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()));
  text.resize(text.find(u'\0'));
  return text;
}

class Win32SaveFileDialog : public ::testing::Test {
 protected:
  Win32SaveFileDialog() { folder_.write(u"mould.prt", "{}"); }

  // Shows the dialog offering name on this thread while answer works it
  // from another.
  std::optional<std::u16string> show(const std::u16string& offered,
                                     const std::function<bool(HWND dialog)>& answer) {
    bool answered = false;
    DialogHelper helper([&](DWORD main_thread) {
      const HWND dialog = testing::wait_for_window(main_thread, kOrderListDialogTitle);
      answered = dialog && answer(dialog) && testing::wait_until_gone(dialog);
      return answered;
    });
    std::optional<std::u16string> choice =
        platform_->choose_file_to_save(order_list_dialog_settings(offered));
    helper.join();
    EXPECT_TRUE(answered) << "the dialog did not take the helper's answer";
    return choice;
  }

  ScratchFolder folder_;
  std::unique_ptr<Platform> platform_ = make_platform();
};

// The offered name stands in the file name box and Save takes it; Cancel
// takes nothing.
TEST_F(Win32SaveFileDialog, OffersTheNameAndSaveTakesItCancelNothing) {
  const std::u16string offered = folder_.windows_path(u"mould_order.csv");
  std::u16string shown;
  const std::optional<std::u16string> saved = show(offered, [&](HWND dialog) {
    shown = text_in(file_name_box(dialog));
    testing::press(GetDlgItem(dialog, IDOK));
    return true;
  });
  EXPECT_NE(to_utf8(shown).find("mould_order.csv"), std::string::npos) << to_utf8(shown);
  ASSERT_TRUE(saved);
  EXPECT_EQ(to_utf8(*saved), to_utf8(offered));
  EXPECT_FALSE(show(offered, [](HWND dialog) {
    testing::press(GetDlgItem(dialog, IDCANCEL));
    return true;
  }));
}

// A name without extension gets ".csv"; a file that stands under the name
// is replaced only when the designer agrees in the dialog's own question.
TEST_F(Win32SaveFileDialog, AddsTheExtensionAndAsksBeforeReplacing) {
  const std::optional<std::u16string> named = show(u"", [&](HWND dialog) {
    SetWindowTextW(file_name_box(dialog),
                   reinterpret_cast<const wchar_t*>(folder_.windows_path(u"list").c_str()));
    testing::press(GetDlgItem(dialog, IDOK));
    return true;
  });
  ASSERT_TRUE(named);
  EXPECT_EQ(to_utf8(*named), to_utf8(folder_.windows_path(u"list.csv")));

  folder_.write(u"mould_order.csv", "old list");
  const std::u16string taken = folder_.windows_path(u"mould_order.csv");
  bool asked = false;
  const std::optional<std::u16string> replaced = show(taken, [&](HWND dialog) {
    testing::press(GetDlgItem(dialog, IDOK));
    const HWND question =
        testing::wait_for_other_window(GetWindowThreadProcessId(dialog, nullptr), dialog);
    asked = question != nullptr;
    if (!asked) return false;
    testing::press(GetDlgItem(question, IDYES));
    return true;
  });
  EXPECT_TRUE(asked) << "no question before replacing";
  ASSERT_TRUE(replaced);
  EXPECT_EQ(to_utf8(*replaced), to_utf8(taken));
}

}  // namespace
}  // namespace morvex
