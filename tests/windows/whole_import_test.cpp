// Whole imports under Wine: the Windows build of the stand-in host loads
// morvex.dll as NX does, the real open-file dialog and update prompt appear
// (answered from here, across processes), and the part is made and placed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/text.h"
#include "download/select_download_file.h"
#include "download/version_check.h"
#include "scratch_folder.h"
#include "window_probe.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::ScratchFolder;

// Two minutes for the host to finish once its windows have been answered. The waits for those
// windows are not part of it; they happen inside drive, before this limit starts to count.
constexpr DWORD kImportLimitMilliseconds = 120000;

// Binary mode keeps the bytes as they stand, with no line-end translation. A file that cannot be
// opened reads as an empty string, so a missing part shows up later, as a JSON parse error in
// component_instances.
std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The calls of the session's journal, in order.
std::vector<std::string> journal_calls(const fs::path& journal) {
  // Every non-empty line must be one JSON object with a "call" string; anything else throws and
  // fails the test. A journal that cannot be opened gives an empty list, the same as a journal
  // without calls.
  std::vector<std::string> calls;
  std::ifstream file(journal);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) calls.push_back(nlohmann::json::parse(line).at("call"));
  }
  return calls;
}

int count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Looks only at files directly in the folder. The catalogue's own ejector_pin_ files, one level
// down, therefore do not count as leftovers in the work folder. The order of the names is
// unspecified, so callers check the size or take the single entry.
std::vector<std::string> files_starting(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().u8string();
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test
    // that does not search the rest of the name.
    if (entry.is_regular_file() && name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// The instance names of the work part's components, as saved.
std::vector<std::string> component_instances(const fs::path& part) {
  std::vector<std::string> names;
  const nlohmann::json saved = nlohmann::json::parse(read_file(part));
  // A part saved without "components" gives an empty list, and a component without a name still
  // adds an empty string, so the size of the result is always the number of components.
  for (const nlohmann::json& component : saved.value("components", nlohmann::json::array())) {
    names.push_back(component.value("instance_name", ""));
  }
  return names;
}

// What owns a window of the host while it shows: the host's main window
// (the stand-in's answer to UF_UI_get_default_parent), and whether the host
// waits for the window meanwhile.
std::string owner_of(HWND window, DWORD host_process) {
  // The owner can only be asked while the window is open, so the tests call this before they press
  // anything. The answer is one string, such as "the host's main window, waiting", so that a
  // failed comparison shows both facts at once.
  const testing::OwnerView view = testing::owner_view_of(window);
  if (!view.owner) return "no owner";
  DWORD owner_process = 0;
  GetWindowThreadProcessId(view.owner, &owner_process);
  wchar_t class_name[64] = {};
  GetClassNameW(view.owner, class_name, 64);
  // The process is compared as well as the class name, so a window of the same class in another
  // process does not pass. The zeroed buffer leaves an empty name, which matches nothing, if the
  // class cannot be read.
  const bool main_window =
      owner_process == host_process && std::wstring(class_name) == L"MorvexStandInMainWindow";
  return std::string(main_window ? "the host's main window" : "another window") +
         (view.owner_usable ? ", usable" : ", waiting");
}

// Presses the default button after typing, which either accepts a file name or, for a folder,
// opens it and leaves the dialog up. Without an edit box nothing is pressed; the caller notices
// when its wait for the dialog to go, or for the next window, fails.
void type_into_file_dialog(HWND dialog, const std::u16string& name) {
  const std::vector<HWND> edits = testing::children_of_class(dialog, u"Edit");
  if (edits.empty()) return;
  // wchar_t is 16 bits wide on Windows, so the UTF-16 text can be handed over as it is.
  SetWindowTextW(edits.front(), reinterpret_cast<const wchar_t*>(name.c_str()));
  testing::press(GetDlgItem(dialog, IDOK));
}

class WholeImportUnderWine : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every import works on a fresh copy and may
  // save top.prt or add parts without touching the samples or another test.
  WholeImportUnderWine() {
    const fs::path samples = fs::u8path(MORVEX_SAMPLES_DIR);
    for (const fs::directory_entry& entry : fs::directory_iterator(samples / "work")) {
      fs::copy(entry.path(), work() / entry.path().filename());
    }
    fs::copy(samples / "catalogue", work() / "catalogue", fs::copy_options::recursive);
  }

  const fs::path& work() const { return folder_.root(); }
  std::u16string catalogue_file(const std::u16string& name) const {
    return folder_.windows_path(u"catalogue\\" + name);
  }

  // Runs morvex-host on top.prt with the point answers; drive answers the
  // plug-in's windows in the host's process. The plug-in is the library from
  // the add-on's archive. Answers the exit code.
  std::optional<DWORD> run_host(const std::string& point_answers,
                                const std::function<bool(DWORD process)>& drive,
                                const fs::path& host_program = testing::build_programs_folder() /
                                                               "morvex-host.exe",
                                const std::wstring& more_arguments = L"") {
    // make_preferred turns forward slashes from the configured path into backslashes before it
    // goes on the host's command line.
    const fs::path plugin =
        (fs::u8path(MORVEX_UNPACKED_ARCHIVE) / "morvex" / "application" / "morvex.dll")
            .make_preferred();
    // The part and the journal are given as bare names, to be found in the work folder, where the
    // results are read back below. The plug-in's path is quoted because it may contain blanks.
    ChildProcess host(host_program,
                      L"--work top.prt --save-work --journal journal.jsonl --plugin \"" +
                          plugin.wstring() + L"\"" + more_arguments,
                      work(), point_answers, work() / "output.txt");
    EXPECT_TRUE(host.started());
    // drive runs on the test's thread while the host waits in its dialog, so it has to come before
    // the wait for the exit. These are EXPECTs because a fatal assertion cannot be used in a
    // function that returns a value, and because the output is still wanted after a failure.
    EXPECT_TRUE(drive(host.id())) << "the plug-in's windows were not answered";
    const std::optional<DWORD> exit_code = host.wait(kImportLimitMilliseconds);
    // Read only after the wait, when the host has had its time to write both files. The tests
    // print output_ with their failures.
    output_ = read_file(work() / "output.txt");
    calls_ = journal_calls(work() / "journal.jsonl");
    return exit_code;
  }

  ScratchFolder folder_;
  std::string output_;  // the host's console
  std::vector<std::string> calls_;
};

// The answers give two points, one typed and one picked, and then "done". One file is thus
// imported once and placed twice: a single new part file, but two add calls and two components of
// the same name.
TEST_F(WholeImportUnderWine, FromTheFileDialogToPlacedInstances) {
  std::string dialog_owner;
  const std::optional<DWORD> exit_code =
      run_host("10 20 30\npick 40 20 30\ndone\n", [&](DWORD process) {
        const HWND dialog =
            testing::wait_for_process_window(process, download_file_dialog_settings().title);
        if (!dialog) return false;
        // Taken before the name is typed, because the dialog closes once it accepts the file.
        dialog_owner = owner_of(dialog, process);
        // Typed without its extension: the dialog adds ".dat".
        type_into_file_dialog(dialog, catalogue_file(u"ejector_pin_D6_L150"));
        return testing::wait_until_gone(dialog);
      });
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(dialog_owner, "the host's main window, waiting");

  EXPECT_EQ(count(calls_, "UF_initialize"), 1) << output_;
  EXPECT_EQ(count(calls_, "UF_ASSEM_add_part_to_assembly"), 2) << output_;
  EXPECT_EQ(count(calls_, "UF_terminate"), 1);
  const std::vector<std::string> made = files_starting(work(), "Zu_EJP-D6-L150_");
  // Must be an ASSERT: made.front() below would be undefined on an empty list.
  ASSERT_EQ(made.size(), 1u) << output_;
  EXPECT_TRUE(files_starting(work(), "ejector_pin_").empty()) << "the clone's file was removed";

  const std::string instance = made.front().substr(0, made.front().size() - 4);  // no ".prt"
  EXPECT_THAT(component_instances(work() / "top.prt"),
              ::testing::UnorderedElementsAre("BASE_PLATE", "CAVITY_PLATE", instance, instance));
}

// No point answers are needed, since the import ends before any point is asked for. The exact list
// of calls shows that no part was made, saved or placed, and that the session was still closed.
TEST_F(WholeImportUnderWine, CancellingTheFileDialogEndsTheImportWithoutAWord) {
  const std::optional<DWORD> exit_code = run_host("", [&](DWORD process) {
    const HWND dialog =
        testing::wait_for_process_window(process, download_file_dialog_settings().title);
    if (!dialog) return false;
    testing::press(GetDlgItem(dialog, IDCANCEL));
    return testing::wait_until_gone(dialog);
  });
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_THAT(calls_, ::testing::ElementsAre("UF_initialize", "UF_ASSEM_ask_work_part",
                                             "UF_UI_get_default_parent", "UF_terminate"))
      << output_;
  EXPECT_TRUE(files_starting(work(), "Zu_").empty());
}

// One point is answered, so choosing "&Later" must lead to one placement: the two components
// already in top.prt plus the new one make three.
TEST_F(WholeImportUnderWine, ANewerVersionAsksWithTheRealPromptAndLaterCarriesOn) {
  std::vector<std::string> labels;
  std::string caption;
  std::string prompt_owner;
  const std::optional<DWORD> exit_code = run_host("0 0 0\ndone\n", [&](DWORD process) {
    const HWND dialog =
        testing::wait_for_process_window(process, download_file_dialog_settings().title);
    if (!dialog) return false;
    type_into_file_dialog(dialog, catalogue_file(u"support_pillar_newer.dat"));
    const HWND prompt = testing::wait_for_process_window(process, update_prompt().caption);
    if (!prompt) return false;
    // Caption, owner and labels are all read before the button is pressed, as the prompt is gone
    // afterwards.
    caption = to_utf8(testing::text_of(prompt));
    prompt_owner = owner_of(prompt, process);
    for (HWND button : testing::children_of_class(prompt, u"Button")) {
      labels.push_back(to_utf8(testing::text_of(button)));
    }
    testing::press(GetDlgItem(prompt, IDCANCEL));  // "&Later"
    return testing::wait_until_gone(prompt);
  });
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(caption, "Update to the lastest version:");
  EXPECT_THAT(labels, ::testing::ElementsAre("&Update", "&Later"));
  EXPECT_EQ(prompt_owner, "the host's main window, waiting");
  EXPECT_EQ(count(calls_, "UF_ASSEM_add_part_to_assembly"), 1) << output_;
  EXPECT_EQ(component_instances(work() / "top.prt").size(), 3u) << output_;
}

// The several-files button: NX hands its name to ufusr; in the dialog, the
// catalogue folder is opened and two names are typed, each in quotes.
TEST_F(WholeImportUnderWine, TheSeveralFilesButtonImportsEachFileChosenInTheDialog) {
  // -1 stands for "no list found", which keeps it apart from a list with 0 entries.
  LRESULT listed_before = -1;
  LRESULT listed_after = -1;
  // Each file uses up its own answers as far as its "done": the first is placed at 1 2 3, the
  // second at 4 5 6.
  const std::optional<DWORD> exit_code = run_host(
      "1 2 3\ndone\n4 5 6\ndone\n",
      [&](DWORD process) {
        const HWND dialog =
            testing::wait_for_process_window(process, download_files_dialog_settings().title);
        if (!dialog) return false;
        // The catalogue folder opened: once read, the dialog lists its
        // entries in place of the working folder's (in a list of its own).
        const auto listed = [dialog] {
          const HWND list = testing::descendant_of_class(dialog, u"SysListView32");
          return list ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : LRESULT{-1};
        };
        // Counted before the folder is opened, as the number to compare with afterwards.
        listed_before = listed();
        type_into_file_dialog(dialog, folder_.windows_path(u"catalogue"));
        // The bare names typed next are only found once the dialog stands in the catalogue folder.
        // The entry count is the only sign of that, so the two folders must list different
        // numbers. With 4 entries before, a passing -1 or 0 is refused and 9 is accepted.
        if (!testing::wait_until([&] {
              listed_after = listed();
              return listed_after > 0 && listed_after != listed_before;
            })) {
          return false;
        }
        type_into_file_dialog(dialog, u"\"ejector_pin_D6_L150.dat\" \"guide_bush_d16.dat\"");
        return testing::wait_until_gone(dialog);
      },
      testing::build_programs_folder() / "morvex-host.exe", L" --param MORVEX_IMPORT_SEVERAL");
  // Adds both counts to every failure reported below, to tell a folder that did not open from a
  // failed import.
  SCOPED_TRACE("listed " + std::to_string(listed_before) + ", then " +
               std::to_string(listed_after));
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(count(calls_, "UF_PART_save"), 2) << output_;
  EXPECT_EQ(count(calls_, "UF_ASSEM_add_part_to_assembly"), 2) << output_;
  EXPECT_EQ(count(calls_, "UF_terminate"), 1);
  EXPECT_THAT(output_, ::testing::HasSubstr("[NX] Morvex imported 2 of 2 download files."));
  EXPECT_EQ(files_starting(work(), "Zu_EJP-D6-L150_").size(), 1u) << output_;
  EXPECT_EQ(files_starting(work(), "Zu_GBB-").size(), 1u) << output_;
  // Two components from the sample part and one placement for each of the two files.
  EXPECT_EQ(component_instances(work() / "top.prt").size(), 4u) << output_;
}

// The oriented button: the orientation dialog, from NX's interactive
// library, in place of the point dialog.
TEST_F(WholeImportUnderWine, TheOrientedButtonPlacesAtAPickedCoordinateSystem) {
  // The answer holds an origin, an X axis and a Y axis. "done" answers the second time the dialog
  // is shown, hence two UF_UI_specify_csys calls for one placement.
  const std::optional<DWORD> exit_code = run_host(
      "0 0 50  0 1 0  -1 0 0\ndone\n",
      [&](DWORD process) {
        const HWND dialog =
            testing::wait_for_process_window(process, download_file_dialog_settings().title);
        if (!dialog) return false;
        type_into_file_dialog(dialog, catalogue_file(u"ejector_pin_D6_L150.dat"));
        return testing::wait_until_gone(dialog);
      },
      testing::build_programs_folder() / "morvex-host.exe", L" --param MORVEX_IMPORT_ORIENTED");
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(count(calls_, "UF_UI_point_construct"), 0) << output_;
  EXPECT_EQ(count(calls_, "UF_UI_specify_csys"), 2) << output_;
  EXPECT_EQ(count(calls_, "UF_ASSEM_add_part_to_assembly"), 1) << output_;
  const nlohmann::json top = nlohmann::json::parse(read_file(work() / "top.prt"));
  ASSERT_EQ(top["components"].size(), 3u) << output_;
  // The first two rows are the picked axes; the third is their cross product: (0,1,0) x (-1,0,0) =
  // (0,0,1). Index 2 is the new component, after the two the sample part already had.
  EXPECT_EQ(top["components"][2]["orientation"],
            nlohmann::json({0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0}));
}

// NX may hand the button's name padded with blanks and NULs up to the length
// it hands: the button still runs its own import.
TEST_F(WholeImportUnderWine, APaddedButtonNameRunsItsButton) {
  // The name has 22 characters and two blanks follow it, so a handed length of 132 leaves 108 more
  // units after them. That no point dialog is called shows the padded name did not fall back to
  // the plain import.
  const std::optional<DWORD> exit_code = run_host(
      "0 0 50  0 1 0  -1 0 0\ndone\n",
      [&](DWORD process) {
        const HWND dialog =
            testing::wait_for_process_window(process, download_file_dialog_settings().title);
        if (!dialog) return false;
        type_into_file_dialog(dialog, catalogue_file(u"ejector_pin_D6_L150.dat"));
        return testing::wait_until_gone(dialog);
      },
      testing::build_programs_folder() / "morvex-host.exe",
      L" --param \"MORVEX_IMPORT_ORIENTED  \" --param-length 132");
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(count(calls_, "UF_UI_point_construct"), 0) << output_;
  EXPECT_EQ(count(calls_, "UF_UI_specify_csys"), 2) << output_;
  EXPECT_EQ(count(calls_, "UF_ASSEM_add_part_to_assembly"), 1) << output_;
}

// An NX without one of the calls: one message box names it, and nothing of
// the host is called, not even the session.
TEST_F(WholeImportUnderWine, AHostWithoutOneCallGetsOneMessageBoxAndNoCall) {
  std::string text;
  const std::optional<DWORD> exit_code = run_host(
      "",
      [&](DWORD process) {
        // The box is found by its caption, the plug-in's file name without ".dll". No file dialog
        // is awaited, because the import stops before it gets that far.
        const HWND box = testing::wait_for_process_window(process, u"morvex");
        if (!box) return false;
        text = to_utf8(testing::text_of(GetDlgItem(box, 0xFFFF)));  // the box's text control
        testing::press(GetDlgItem(box, IDOK));
        return testing::wait_until_gone(box);
      },
      testing::build_programs_folder() / "without_update" / "morvex-host.exe");
  // The host still ends with 0: the plug-in reports the missing call in its box and returns in the
  // ordinary way.
  ASSERT_EQ(exit_code, std::optional<DWORD>(0)) << output_;
  EXPECT_EQ(text, "Morvex cannot run in this NX: the call UF_MODL_update was not found.");
  EXPECT_THAT(calls_, ::testing::IsEmpty()) << output_;
  // The host's own tally, checked beside the journal: a session neither opened nor closed.
  EXPECT_THAT(output_, ::testing::HasSubstr("sessions opened 0, closed 0"));
  EXPECT_TRUE(files_starting(work(), "Zu_").empty());
}

}  // namespace
}  // namespace morvex
