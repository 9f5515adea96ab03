#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <vector>

#include "common/text.h"
#include "native/wine_paths.h"
#include "platform/linux/console_platform.h"
#include "platform_test_support.h"

namespace morvex {
namespace {

// The settings most open dialog tests start from. The default extension turns a typed "item" into
// item.dat, and kOfnFileMustExist is what makes a missing name refused; tests that need other
// flags change their own copy.
OpenFileDialogSettings download_dialog() {
  OpenFileDialogSettings settings;
  settings.title = u"Please Select Download dat file";
  settings.filters = {{u"Excel Files (*.dat)", u"*.dat"}, {u"All Files (*.*)", u"*.*"}};
  settings.default_extension = u"dat";
  settings.flags = kOfnReadOnly | kOfnFileMustExist;
  return settings;
}

// The "&" in a label marks the letter that answers for the button, so "u" and "l" work as well as
// the whole words. The line break in the text is there to show how a second line is printed.
UpdatePrompt update_prompt() {
  UpdatePrompt prompt;
  prompt.text = u"The new version is available.\nCaution: old version.";
  prompt.caption = u"Update to the lastest version:";
  prompt.style = kMbOkCancel | kMbIconWarning;
  prompt.ok_label = u"&Update";
  prompt.cancel_label = u"&Later";
  return prompt;
}

// A platform answering from a script, with a download file ready in a
// temporary folder.
class ConsoleDialogs : public ::testing::Test {
 protected:
  ConsoleDialogs() { folder_.write_file("item.dat", "x"); }

  // Replaces the platform of the call before, so a reference kept from an earlier call dangles.
  // Answers left over in the old script go with it, while reads_ and output_ stay.
  ConsolePlatform& platform_answering(std::deque<std::string> answers) {
    platform_ = std::make_unique<ConsolePlatform>(
        std::make_unique<testing::ScriptedLines>(std::move(answers), &reads_), output_.file(),
        1252);
    return *platform_;
  }

  // Only spells the path and needs no file there, so tests also use it for names that are missing
  // or invalid.
  std::string windows(const std::string& name) const {
    return wine_paths::to_windows(folder_ / name);
  }

  testing::TempFolder folder_;
  testing::CapturedOutput output_;
  // Counts the attempts to read a line, including the one that finds the script at its end: an
  // empty script still gives 1.
  int reads_ = 0;
  // Declared last so that it is destroyed first: its script holds a pointer to reads_, and it
  // writes to the file of output_.
  std::unique_ptr<ConsolePlatform> platform_;
};

TEST_F(ConsoleDialogs, FileDialogShowsItsSettingsAndTheAnswer) {
  const std::string path = windows("item.dat");
  EXPECT_EQ(platform_answering({path}).choose_file_to_open(download_dialog()), from_ascii(path));
  EXPECT_EQ(output_.text(),
            "[file dialog] Please Select Download dat file\n"
            "  filters: Excel Files (*.dat)|*.dat (selected), All Files (*.*)|*.*\n"
            "  default extension: dat\n"
            "  answer: " +
                path + "\n");
}

TEST_F(ConsoleDialogs, FileDialogTakesWindowsAndLinuxFormsAndAddsTheExtension) {
  const std::string chosen = windows("item.dat");
  // Every form must come back as the one full Windows path, with ".dat" added where it was left
  // out and the blanks around it dropped. The fixture makes no folder "sub", so "sub/../item" is
  // only found if the ".." is resolved in the text of the path before the disk is asked.
  const std::string answers[] = {
      chosen,           windows("item"),         folder_ / "item.dat",
      folder_ / "item", folder_ / "sub/../item", "  " + windows("item") + " ",
  };
  for (const std::string& answer : answers) {
    EXPECT_EQ(platform_answering({answer}).choose_file_to_open(download_dialog()),
              from_ascii(chosen))
        << answer;
  }
}

TEST_F(ConsoleDialogs, FileDialogTakesPathsRelativeToTheWorkingFolder) {
  char saved[PATH_MAX];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(folder_.path().c_str()), 0);
  const auto chosen = platform_answering({"item"}).choose_file_to_open(download_dialog());
  // The working folder belongs to the whole process, so it is put back before the result is
  // compared; later tests would otherwise run in the temporary folder.
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(chosen, from_ascii(windows("item.dat")));
}

TEST_F(ConsoleDialogs, FileDialogRefusesWhatIsNoFileAndAsksAgain) {
  // In turn a missing file, a folder, a drive other than Z:, a wildcard and an empty line. An
  // empty line is no answer here because nothing is offered, unlike in the save dialog.
  const std::string refused[] = {windows("missing.dat"), folder_.path(), "C:\\item.dat",
                                 windows("it?m.dat"), ""};
  for (const std::string& answer : refused) {
    EXPECT_EQ(
        platform_answering({answer, windows("item.dat")}).choose_file_to_open(download_dialog()),
        from_ascii(windows("item.dat")))
        << answer;
    // Two reads show that the first answer was turned down and the second one asked for, not that
    // the dialog guessed or gave up.
    EXPECT_EQ(reads_, 2) << answer;
    EXPECT_NE(output_.text().find("  refused: "), std::string::npos) << answer;
    reads_ = 0;
  }
}

// As on Windows, the file is found whatever the letter case it is typed in,
// and the name is handed on as typed.
TEST_F(ConsoleDialogs, FileDialogFindsAFileTypedInOtherCase) {
  EXPECT_EQ(platform_answering({windows("ITEM")}).choose_file_to_open(download_dialog()),
            from_ascii(windows("ITEM.dat")));
  EXPECT_EQ(reads_, 1);
}

TEST_F(ConsoleDialogs, FileDialogKeepsAMissingNameWhenItNeedNotExist) {
  OpenFileDialogSettings settings = download_dialog();
  // Without kOfnFileMustExist the name may be new, yet the default extension is still added: "new"
  // becomes new.dat.
  settings.flags = 0;
  EXPECT_EQ(platform_answering({windows("new")}).choose_file_to_open(settings),
            from_ascii(windows("new.dat")));
}

// Several files on one line, separated by "|", each taken as the one-file
// dialog takes it; one that is refused refuses the whole line.
TEST_F(ConsoleDialogs, SeveralFilesDialogTakesThePathsInTheirOrder) {
  folder_.write_file("other.dat", "y");
  OpenFileDialogSettings settings = download_dialog();
  settings.flags |= kOfnAllowMultiSelect;
  const std::u16string item = from_ascii(windows("item.dat"));
  const std::u16string other = from_ascii(windows("other.dat"));
  struct Case {
    std::deque<std::string> answers;
    std::vector<std::u16string> chosen;
    int reads;
  };
  // Each row gives the script, the files returned and the lines read. Blank pieces between
  // separators are skipped, and a file named twice is returned twice. In the fifth row item.dat
  // exists but missing.dat does not, so the line yields nothing and the second line alone decides:
  // {other} after 2 reads. A line of separators only names no file and is asked again, hence 3
  // reads for "|", " | " and a path. Cancelling and the end of input both return an empty list.
  const Case cases[] = {
      {{windows("other") + "|" + std::string(folder_ / "item.dat")}, {other, item}, 1},
      {{" " + windows("item") + " | | " + windows("other.dat") + " |"}, {item, other}, 1},
      {{windows("item")}, {item}, 1},
      {{windows("item") + "|" + windows("item")}, {item, item}, 1},
      {{windows("item") + "|" + windows("missing"), windows("other")}, {other}, 2},
      {{windows("item") + "|" + folder_.path(), windows("other")}, {other}, 2},
      {{"|", " | ", windows("item")}, {item}, 3},
      {{"cancel", windows("item")}, {}, 1},
      {{}, {}, 1},
  };
  for (const Case& c : cases) {
    reads_ = 0;
    const std::string shown = c.answers.empty() ? "(end)" : c.answers.front();
    EXPECT_EQ(platform_answering(c.answers).choose_files_to_open(settings), c.chosen) << shown;
    EXPECT_EQ(reads_, c.reads) << shown;
  }
  // The refusal names the one path at fault, so the user can tell which piece of the line to
  // correct.
  EXPECT_NE(output_.text().find("  refused: " + windows("missing") + ": no such file\n"),
            std::string::npos)
      << output_.text();
}

TEST_F(ConsoleDialogs, FileDialogCancels) {
  EXPECT_EQ(
      platform_answering({"cancel", windows("item.dat")}).choose_file_to_open(download_dialog()),
      std::nullopt);
  // The valid path behind "cancel" stays unread: cancelling ends the dialog at once.
  EXPECT_EQ(reads_, 1);
  EXPECT_EQ(platform_answering({}).choose_file_to_open(download_dialog()), std::nullopt);
  EXPECT_NE(output_.text().find("  answer: (end of input)\n"), std::string::npos);
}

OpenFileDialogSettings save_dialog(const std::string& offered) {
  OpenFileDialogSettings settings;
  settings.title = u"Save Morvex Order List";
  settings.filters = {{u"Order lists (*.csv)", u"*.csv"}};
  settings.default_extension = u"csv";
  // The name offered is a full path, which the dialog prints and returns unchanged for an empty
  // line.
  settings.initial_name = from_ascii(offered);
  settings.flags = kOfnOverwritePrompt | kOfnPathMustExist;
  return settings;
}

// An empty line takes the name offered, a path another; a missing folder
// and a folder are refused; a file that is there is replaced only on yes.
TEST_F(ConsoleDialogs, SaveDialogOffersANameAndAsksBeforeReplacing) {
  const std::string offered = windows("list.csv");
  // The dialog only picks a name and creates nothing, so list.csv stays absent and can be offered
  // again below without a question about replacing it.
  EXPECT_EQ(platform_answering({""}).choose_file_to_save(save_dialog(offered)),
            from_ascii(offered));
  EXPECT_NE(output_.text().find("[save dialog] Save Morvex Order List\n"), std::string::npos);
  EXPECT_NE(output_.text().find("  file name: " + offered + "\n"), std::string::npos);
  EXPECT_EQ(platform_answering({windows("other")}).choose_file_to_save(save_dialog(offered)),
            from_ascii(windows("other.csv")));

  const std::string refused[] = {windows("gone/list.csv"), folder_.path()};
  for (const std::string& answer : refused) {
    // The offer outlives a refusal: the empty line that follows still takes it.
    EXPECT_EQ(platform_answering({answer, ""}).choose_file_to_save(save_dialog(offered)),
              from_ascii(offered))
        << answer;
    EXPECT_NE(output_.text().find("  refused: "), std::string::npos) << answer;
  }

  const std::string there = windows("item.dat");
  // A name that has an extension keeps it: item.dat does not become item.dat.csv. The second
  // answer goes to the question about replacing.
  EXPECT_EQ(platform_answering({there, "yes"}).choose_file_to_save(save_dialog(offered)),
            from_ascii(there));
  EXPECT_NE(output_.text().find(there + " already exists. Do you want to replace it? [Yes] [No]"),
            std::string::npos);
  // "no" leads back to the file name, not out of the dialog, so the third answer, an empty line,
  // takes the name offered.
  EXPECT_EQ(platform_answering({there, "no", ""}).choose_file_to_save(save_dialog(offered)),
            from_ascii(offered));
  // Input that ends at the question about replacing cancels the dialog; silence is never taken as
  // a yes.
  EXPECT_EQ(platform_answering({there}).choose_file_to_save(save_dialog(offered)), std::nullopt);
  EXPECT_EQ(platform_answering({"cancel", ""}).choose_file_to_save(save_dialog(offered)),
            std::nullopt);
  EXPECT_EQ(platform_answering({}).choose_file_to_save(save_dialog(offered)), std::nullopt);
}

TEST_F(ConsoleDialogs, PromptShowsItsTextsAndRelabelledButtons) {
  EXPECT_EQ(platform_answering({"later"}).show_update_prompt(update_prompt()), kIdCancel);
  EXPECT_EQ(output_.text(),
            "[Update to the lastest version:] The new version is available.\n"
            "  Caution: old version.\n"
            "  [&Update] [&Later]\n"
            "  answer: later\n");
}

TEST_F(ConsoleDialogs, PromptAnswers) {
  // Letter case does not matter, and esc and close count as the cancel button. "fail" gives 0, the
  // value a Windows message box returns when it cannot be shown. In the last row "yes" and the
  // empty line fit neither button, so the prompt asks until "update" comes, after 3 reads.
  const struct {
    std::deque<std::string> answers;
    int result;
  } cases[] = {
      {{"update"}, kIdOk}, {{"U"}, kIdOk},       {{"later"}, kIdCancel},
      {{"l"}, kIdCancel},  {{"esc"}, kIdCancel}, {{"close"}, kIdCancel},
      {{"fail"}, 0},       {{}, kIdCancel},      {{"yes", "", "update"}, kIdOk},
  };
  for (const auto& c : cases) {
    const std::string first = c.answers.empty() ? "(none)" : c.answers.front();
    EXPECT_EQ(platform_answering(c.answers).show_update_prompt(update_prompt()), c.result) << first;
    // One read for each answer in the script, and one for the empty script, where the read finds
    // the end of input.
    EXPECT_EQ(reads_, std::max<int>(1, static_cast<int>(c.answers.size()))) << first;
    reads_ = 0;
  }
}

TEST_F(ConsoleDialogs, MessageBoxShowsTheLibraryNameAndReadsNothing) {
  platform_answering({"update"}).show_message_box(u"Cannot create:Z:\\x\\directory.");
  // Linked into this test program, the library is the program itself.
  EXPECT_EQ(output_.text(), "[morvex_platform_tests] Cannot create:Z:\\x\\directory. [OK]\n");
  // The scripted "update" is still waiting: a message box has nothing to decide and must not use
  // up the answer meant for a later dialog.
  EXPECT_EQ(reads_, 0);
}

// Texts come from the download file; none may drive the terminal.
TEST_F(ConsoleDialogs, ControlCharactersOfEveryTextAreShownEscaped) {
  // One platform serves the four calls, so the script is shared: the prompt refuses the escape
  // sequence and takes "later", and the file dialog gets "cancel".
  ConsolePlatform& platform = platform_answering({"\x1b[2J", "later", "cancel"});
  platform.show_message_box(u"Cannot create:Z:\\\x1b[31mred\u009b0m\\directory.");
  UpdatePrompt prompt = update_prompt();
  prompt.caption = u"\x1b]0;caption\x07";
  platform.show_update_prompt(prompt);
  OpenFileDialogSettings settings = download_dialog();
  settings.title = u"title\r";
  platform.choose_file_to_open(settings);
  // Makes open_address print the address and the reason instead of starting a browser from a test.
  testing::ScopedEnvironment no_open("MORVEX_NO_OPEN", "1");
  platform.open_address(u"https://x.test/\x1b[8m");
  // Control characters appear as \x and two hex digits: escape as \x1b, carriage return as \x0d,
  // and U+009B, which some terminals obey like escape and "[", as \x9b. A backslash already in a
  // path is not doubled, and the line break in the prompt's text still starts a new indented line.
  EXPECT_EQ(output_.text(),
            "[morvex_platform_tests] Cannot create:Z:\\\\x1b[31mred\\x9b0m\\directory. [OK]\n"
            "[\\x1b]0;caption\\x07] The new version is available.\n"
            "  Caution: old version.\n"
            "  [&Update] [&Later]\n"
            "  answer: \\x1b[2J\n"
            "  please answer update (u), later (l), esc, close or fail\n"
            "  answer: later\n"
            "[file dialog] title\\x0d\n"
            "  filters: Excel Files (*.dat)|*.dat (selected), All Files (*.*)|*.*\n"
            "  default extension: dat\n"
            "  answer: cancel\n"
            "[open] https://x.test/\\x1b[8m\n"
            "  not started: MORVEX_NO_OPEN is set\n");
}

}  // namespace
}  // namespace morvex
