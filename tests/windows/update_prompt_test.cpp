// The real update prompt, a message box relabelled by the CBT hook, and the
// other boxes: the folder message and the question whether to place more
// of an item.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "download/version_check.h"
#include "mock_host.h"
#include "partgen/imported_item.h"
#include "platform/make_platform.h"
#include "platform_wrapper.h"
#include "window_probe.h"

namespace morvex {
namespace {

using testing::DialogHelper;

// What the helper saw of a message box.
struct BoxView {
  std::string caption;
  std::string text;
  std::vector<std::string> button_labels;
  HICON icon = nullptr;
};

BoxView view_of(HWND box) {
  BoxView view;
  view.caption = to_utf8(testing::text_of(box));
  view.text = to_utf8(testing::text_of(GetDlgItem(box, 0xFFFF)));  // the box's text control
  for (HWND button : testing::children_of_class(box, u"Button")) {
    view.button_labels.push_back(to_utf8(testing::text_of(button)));
  }
  view.icon = testing::shown_icon(box);
  return view;
}

// Shows a box on this thread (show) while answer works it from another.
template <typename Show>
auto show_box(const std::u16string& caption, Show show, std::function<void(HWND box)> answer,
              BoxView* seen = nullptr) {
  bool answered = false;
  DialogHelper helper([&](DWORD main_thread) {
    const HWND box = testing::wait_for_window(main_thread, caption);
    if (!box) return false;
    if (seen) *seen = view_of(box);
    answer(box);
    answered = testing::wait_until_gone(box);
    return answered;
  });
  auto result = show();
  helper.join();
  EXPECT_TRUE(answered) << "the box did not take the helper's answer";
  return result;
}

// The real prompt, and a record of the addresses that would have gone to
// the shell (a browser has no place in a test).
class RealPromptPlatform final : public testing::PlatformWrapper {
 public:
  RealPromptPlatform() : PlatformWrapper(make_platform()) {}

  void open_address(const std::u16string& address) override { opened.push_back(address); }

  std::vector<std::u16string> opened;
};

const std::u16string kPromptCaption = update_prompt().caption;

TEST(Win32UpdatePrompt, ShowsItsTextsTheWarningIconAndTheRelabelledButtons) {
  std::unique_ptr<Platform> platform = make_platform();
  BoxView view;
  const int answer = show_box(
      kPromptCaption, [&] { return platform->show_update_prompt(update_prompt()); },
      [](HWND box) { testing::press(GetDlgItem(box, IDCANCEL)); }, &view);
  EXPECT_EQ(answer, kIdCancel);
  EXPECT_EQ(view.caption, "Update to the lastest version:");
  EXPECT_EQ(view.text,
            "The new version is available. Click \"Update\" to download or \"Later\" to contiue.\n"
            "Caution: Using old version may cause error during import model.");
  EXPECT_THAT(view.button_labels, ::testing::ElementsAre("&Update", "&Later"));
  EXPECT_EQ(view.icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32515)))  // IDI_WARNING
      << "the exclamation icon";
}

struct Answer {
  const char* name;
  void (*give)(HWND box);
  ReadVerdict verdict;
  bool address_opened;
};

const Answer kAnswers[] = {
    {"Update button", [](HWND box) { testing::press(GetDlgItem(box, IDOK)); },
     ReadVerdict::end_import, true},
    {"Enter key, on the default button", [](HWND box) { testing::press_key(box, VK_RETURN); },
     ReadVerdict::end_import, true},
    {"Later button", [](HWND box) { testing::press(GetDlgItem(box, IDCANCEL)); },
     ReadVerdict::continue_reading, false},
    {"Esc key", [](HWND box) { testing::press_key(box, VK_ESCAPE); }, ReadVerdict::continue_reading,
     false},
    {"title bar's close button", [](HWND box) { testing::close_by_title_bar(box); },
     ReadVerdict::continue_reading, false},
};

// Every answer has its effect on the import, and the hook is gone after it:
// the next box of the thread keeps its own labels.
TEST(Win32UpdatePrompt, EachAnswerHasItsEffectAndLeavesNoHook) {
  const std::u16string address = u"https://example.com/morvex/update";
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    RealPromptPlatform platform;
    ::testing::StrictMock<testing::MockHost> host;  // nothing is to be said
    const ReadVerdict verdict = show_box(
        kPromptCaption, [&] { return check_version(platform, host, u"1.00.0000", address); },
        answer.give);
    EXPECT_EQ(verdict, answer.verdict);
    EXPECT_EQ(platform.opened.size(), answer.address_opened ? 1u : 0u);
    if (answer.address_opened && !platform.opened.empty()) {
      EXPECT_EQ(to_utf8(platform.opened.front()), to_utf8(address));
    }

    BoxView later;
    show_box(
        u"A later box",
        [] { return MessageBoxW(nullptr, L"Its own labels", L"A later box", MB_OKCANCEL); },
        [](HWND box) { testing::press(GetDlgItem(box, IDCANCEL)); }, &later);
    EXPECT_THAT(later.button_labels, ::testing::ElementsAre("OK", "Cancel"));
  }
}

// NX's main window owns the prompt and the folder message and cannot be used
// while they show; where NX has none they have no owner.
TEST(Win32Boxes, AreOwnedByTheWindowTheyWereGivenWhichWaitsForThem) {
  testing::HiddenWindow nx_window;
  ASSERT_TRUE(nx_window.get());
  for (HWND owner : {nx_window.get(), static_cast<HWND>(nullptr)}) {
    SCOPED_TRACE(owner ? "NX's window" : "no window");
    std::unique_ptr<Platform> platform = make_platform();
    platform->set_dialog_owner(owner);
    testing::OwnerView prompt;
    show_box(
        kPromptCaption, [&] { return platform->show_update_prompt(update_prompt()); },
        [&](HWND box) {
          prompt = testing::owner_view_of(box);
          testing::press(GetDlgItem(box, IDCANCEL));
        });
    testing::OwnerView question;
    show_box(
        kQuestionBoxTitle, [&] { return platform->ask_yes_no_cancel(u"Place more of it?"); },
        [&](HWND box) {
          question = testing::owner_view_of(box);
          testing::press(GetDlgItem(box, IDCANCEL));
        });
    testing::OwnerView message;
    show_box(
        u"morvex_windows_tests",
        [&] {
          platform->show_message_box(u"Cannot create:C:\\Missing\\New\\directory.");
          return 0;
        },
        [&](HWND box) {
          message = testing::owner_view_of(box);
          testing::press(GetDlgItem(box, IDOK));
        });
    for (const testing::OwnerView& view : {prompt, question, message}) {
      EXPECT_EQ(view.owner, owner);
      EXPECT_EQ(view.owner_usable, owner == nullptr);
    }
    EXPECT_TRUE(IsWindowEnabled(nx_window.get())) << "usable again once the boxes are gone";
  }
}

TEST(Win32FolderMessage, HasOneOkButtonAndTheModulesNameAsCaption) {
  std::unique_ptr<Platform> platform = make_platform();
  // The platform is linked into this test program, so the module is its .exe.
  const std::u16string caption = u"morvex_windows_tests";
  BoxView view;
  show_box(
      caption,
      [&] {
        platform->show_message_box(u"Cannot create:C:\\Missing\\New\\directory.");
        return 0;
      },
      [](HWND box) { testing::press(GetDlgItem(box, IDOK)); }, &view);
  EXPECT_EQ(view.caption, "morvex_windows_tests");
  EXPECT_EQ(view.text, "Cannot create:C:\\Missing\\New\\directory.");
  EXPECT_THAT(view.button_labels, ::testing::ElementsAre("OK"));
}

// The question whether to place more of an item already in the assembly:
// three buttons, the question icon, the product's name as caption, the text
// saying what each answer does, and each way of answering it.
TEST(Win32QuestionBox, AnswersYesNoOrCancelAsTheDesignerChooses) {
  ImportedItem item;
  item.file_name = u"Zu_EJP-6-150_0107093005.prt";
  const std::u16string text = place_more_question(item);
  EXPECT_EQ(text,
            u"This item is already in the assembly as Zu_EJP-6-150_0107093005.prt. Place more of "
            u"it? Yes places more of that part, No makes a new part of the item, Cancel ends the "
            u"import.");
  const struct {
    const char* name;
    void (*give)(HWND box);
    int answer;
  } answers[] = {
      {"Yes button", [](HWND box) { testing::press(GetDlgItem(box, IDYES)); }, kIdYes},
      {"Enter key, on the default button", [](HWND box) { testing::press_key(box, VK_RETURN); },
       kIdYes},
      {"No button", [](HWND box) { testing::press(GetDlgItem(box, IDNO)); }, kIdNo},
      {"Cancel button", [](HWND box) { testing::press(GetDlgItem(box, IDCANCEL)); }, kIdCancel},
      {"Esc key", [](HWND box) { testing::press_key(box, VK_ESCAPE); }, kIdCancel},
      {"title bar's close button", [](HWND box) { testing::close_by_title_bar(box); }, kIdCancel},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.name);
    std::unique_ptr<Platform> platform = make_platform();
    BoxView view;
    const int given = show_box(
        kQuestionBoxTitle, [&] { return platform->ask_yes_no_cancel(text); }, answer.give, &view);
    EXPECT_EQ(given, answer.answer);
    EXPECT_EQ(view.caption, "Morvex");
    EXPECT_EQ(view.text, to_utf8(text));
    EXPECT_EQ(view.button_labels.size(), 3u);
    EXPECT_EQ(view.icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32514)))  // IDI_QUESTION
        << "the question icon";
  }
}

}  // namespace
}  // namespace morvex
