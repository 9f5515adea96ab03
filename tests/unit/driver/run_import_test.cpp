/*
 * Runs whole imports through run_import, with a MemoryPlatform for files, dialogs and prompts and
 * a mock host for the CAD calls. The text that download_file builds steers an import: its version
 * line can raise the update prompt, and its number of parameter lines decides whether it ends
 * quietly. Several tests of early ends use a StrictMock, where a host call nobody expected is a
 * failure. The later ones use a host whose clone and save write files into the platform's memory,
 * because the steps that follow look for those files. Observers record how each import ended.
 */
#include "driver/run_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using ::testing::_;
using ::testing::AnyNumber;
using testing::MemoryPlatform;
using testing::MockHost;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;

// Compares only the request's part_path and leaves its other fields open.
MATCHER_P(ClonesPart, part_path, "") { return arg.part_path == part_path; }

// A substring match, so that a test can insist on the path being named without fixing the wording
// around it.
MATCHER_P(ContainsText, part, "") { return arg.find(part) != std::u16string::npos; }

// The two tags differ so that expectations can tell a call on the work part from one on the new
// part.
constexpr tag_t kWorkPart = 10;
constexpr tag_t kNewPart = 20;
// Template names are looked up beside this file: with it chosen, PIN stands for C:\Cat\PIN.prt.
const std::u16string kDownload = u"C:\\Cat\\item.dat";

// Writes a version block, then a product block with type code, order code, template name and
// parameter lines P0=0, P1=1 and so on. With 8 parameter lines the import ends quietly, with 9 it
// goes on. The default version raises no prompt, while 2.00.0001 does.
std::string download_file(int parameter_lines, const std::string& version = "2.00.0000",
                          const std::string& template_name = "PIN") {
  std::string text = "Version_Start\n" + version + "\nhttps://vendor.example/update\nVersion_End\n";
  text += "QuorinVozi_Start\nEJ\nEJ-6-150\n" + template_name + "\n";
  for (int k = 0; k < parameter_lines; ++k)
    text += "P" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  text += "QuorinVozi_End\n";
  return text;
}

class RunImport : public ::testing::Test {
 protected:
  // Stores the file and queues it as the dialog's answer. A test that needs a chosen file to be
  // missing queues the answer alone.
  void pick(const std::string& bytes) {
    platform.add_file(kDownload, bytes);
    platform.file_dialog_answers.push_back(kDownload);
  }
  MemoryPlatform platform;
};

// No answer is queued, which stands for Cancel. The strict host fails the test on any call, so the
// dialog is all that may happen.
TEST_F(RunImport, CancelledDialogTouchesNothing) {
  StrictMock<MockHost> host;
  run_import(host, platform);
  EXPECT_EQ(platform.file_dialogs.size(), 1u);
}

TEST_F(RunImport, QuietEndsReadTheFileAndMakeNothing) {
  // Three ways to a quiet end: no product block, one parameter line too few, and an empty file.
  // The strict host also rules out a message.
  const std::string cases[] = {
      "no product block\nVersion_Start\n2.00.0000\nx\nVersion_End\n",
      download_file(8),
      "",
  };
  for (const std::string& bytes : cases) {
    StrictMock<MockHost> host;
    // A platform for each case, so that prompts and open files counted below belong to that case
    // alone.
    MemoryPlatform fresh;
    fresh.add_file(kDownload, bytes);
    fresh.file_dialog_answers.push_back(kDownload);
    run_import(host, fresh);
    EXPECT_EQ(fresh.open_files, 0) << bytes;
    EXPECT_TRUE(fresh.prompts.empty()) << bytes;
  }
}

// The version 2.00.0001 raises the prompt and OK opens the address from the file's third line. The
// strict host shows that no part is touched on this path.
TEST_F(RunImport, UpdateEndsTheImportWithTheFileClosed) {
  StrictMock<MockHost> host;
  pick(download_file(9, "2.00.0001"));
  platform.prompt_answers.push_back(kIdOk);
  run_import(host, platform);
  ASSERT_EQ(platform.opened_addresses.size(), 1u);
  EXPECT_EQ(platform.opened_addresses[0], u"https://vendor.example/update");
  EXPECT_EQ(platform.open_files, 0);
}

TEST_F(RunImport, AnUnreadableFileIsNamedToTheUser) {
  StrictMock<MockHost> host;
  platform.file_dialog_answers.push_back(kDownload);  // the file is gone
  EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                        ContainsText(std::u16string(u"C:\\Cat\\item.dat")))));
  run_import(host, platform);
}

TEST_F(RunImport, AReadErrorEndsTheImportBeforeAnythingIsMade) {
  StrictMock<MockHost> host;
  pick(download_file(12));
  // The first two lines take 24 bytes and the address line runs to byte 54, so a failure at 40
  // strikes inside the address, before the product block.
  platform.failing_reads[kDownload] = 40;
  EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                        ContainsText(std::u16string(u"C:\\Cat\\item.dat")))));
  run_import(host, platform);
  EXPECT_EQ(platform.open_files, 0);
}

TEST_F(RunImport, ADownloadFileOver64MiBEndsTheImportBeforeItIsRead) {
  constexpr std::uint64_t k64MiB = 64u * 1024 * 1024;
  // The two sides of the limit: 67108865 bytes are refused, 67108864 are read. Only the reported
  // size is that large; the stored file stays small.
  for (const std::uint64_t size : {k64MiB + 1, k64MiB}) {
    SCOPED_TRACE(size);
    NiceMock<MockHost> host;
    MemoryPlatform fresh;
    fresh.add_file(kDownload, download_file(9, "2.00.0001"));
    fresh.reported_sizes[kDownload] = size;
    fresh.file_dialog_answers.push_back(kDownload);
    fresh.prompt_answers.push_back(kIdOk);
    const bool too_large = size > k64MiB;
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                          u"The download file is too large: C:\\Cat\\item.dat")))
        .Times(too_large ? 1 : 0);
    run_import(host, fresh);
    // The version line differs from ours: read, it raises the prompt.
    EXPECT_EQ(fresh.prompts.size(), too_large ? 0u : 1u);
    EXPECT_EQ(fresh.open_files, 0);
  }
}

// What the reading of a download file that was not read to its end tells
// the observer.
class RecordedReading : public ImportObserver {
 public:
  // Counts the lines told to the observer, whatever their content or how they were classified.
  void line_read(std::u16string_view /*line*/, LineClassifier::Stored /*stored*/) override {
    ++lines;
  }
  void reading_stopped(bool /*read_as_utf8*/) override { ++stopped; }
  // Must stay at zero in every row below: a reading that broke off or never began is not reported
  // as done.
  void reading_done(const DownloadRecord& /*record*/, bool /*at_end_marker*/) override { ++done; }
  void ended(ImportEnd end) override { ends.push_back(end); }
  int lines = 0;
  int stopped = 0;
  int done = 0;
  std::vector<ImportEnd> ends;
};

// Each way a download file is not read ends the import in its own way, with
// the file named in words of its own, before anything is made.
TEST(RunImportOfAnUnreadFile, EachFaultOfTheReadingEndsTheImportInItsOwnWay) {
  constexpr std::uint64_t k64MiB = 64u * 1024 * 1024;
  const struct {
    const char* name;
    bool file_there;
    std::optional<std::size_t> failing_read;
    std::optional<std::uint64_t> reported_size;
    const char16_t* message;
    ImportEnd end;
    int lines_read;  // before the fault
    bool reading_stopped;
  } cases[] = {
      {"gone",
       false,
       {},
       {},
       u"Cannot read the download file: C:\\Cat\\item.dat",
       ImportEnd::unreadable,
       0,
       false},
      {"a read fails",
       true,
       100,
       {},
       u"Cannot read the download file: C:\\Cat\\item.dat",
       ImportEnd::unreadable,
       8,
       true},
      {"too large",
       true,
       {},
       k64MiB + 1,
       u"The download file is too large: C:\\Cat\\item.dat",
       ImportEnd::too_large,
       0,
       false},
  };
  // The host and platform are made anew for each row, so no file, fault or expectation carries
  // over to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StrictMock<MockHost> host;
    MemoryPlatform platform;
    if (c.file_there) platform.add_file(kDownload, download_file(12));
    // A failure at byte 100 leaves 8 whole lines: the version block takes 66 bytes, and the start
    // marker, type code, order code and template name bring it to 99. The next line, P0=0, is cut
    // off and not told.
    if (c.failing_read) platform.failing_reads[kDownload] = *c.failing_read;
    if (c.reported_size) platform.reported_sizes[kDownload] = *c.reported_size;
    platform.file_dialog_answers.push_back(kDownload);
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(c.message)));
    RecordedReading observer;
    run_import(host, platform, observer);
    EXPECT_EQ(observer.ends, std::vector<ImportEnd>{c.end});
    EXPECT_EQ(observer.lines, c.lines_read);
    // The observer hears of a stop only when reading had begun, so the missing file and the file
    // that is too large both give 0.
    EXPECT_EQ(observer.stopped, c.reading_stopped ? 1 : 0);
    EXPECT_EQ(observer.done, 0);
    EXPECT_EQ(platform.open_files, 0);
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// A name is refused if it climbs out of the folder, names a drive, contains a colon or has no file
// name at its end. For example, a/../../PIN goes down one folder and up two, which ends above the
// catalogue. All of them get the same message, with the name quoted as the file gave it.
TEST_F(RunImport, ATemplateOutsideTheCatalogueEndsBeforeAnythingIsMade) {
  for (const std::string name :
       {"..\\..\\Windows\\PIN", "C:\\Other\\PIN", "a/../../PIN", "Tpl\\PIN.prt:x",
        // No file name: the host would name the folder's copy otherwise.
        "", "pins\\", "pins/", "\\", "\\/"}) {
    StrictMock<MockHost> host;
    MemoryPlatform fresh;
    // Nine parameter lines and the default version take the import past the quiet end and the
    // prompt, so that the template name is what stops it.
    fresh.add_file(kDownload, download_file(9, "2.00.0000", name));
    fresh.file_dialog_answers.push_back(kDownload);
    EXPECT_CALL(host,
                message(::testing::Matcher<const std::u16string&>(
                    u"The template name leaves the catalogue folder: " + fresh.from_ansi(name))));
    run_import(host, fresh);
  }
}

// A host on which every part call succeeds.
void make_cooperative(NiceMock<MockHost>& host) {
  // These are defaults, not expectations: a test can replace any of them, and a call that is never
  // made is no failure.
  ON_CALL(host, ask_work_part()).WillByDefault(Return(kWorkPart));
  ON_CALL(host, ask_part_name(kWorkPart)).WillByDefault(Return(u"C:\\Mould\\top.prt"));
  ON_CALL(host, part_open(_)).WillByDefault(Return(OpenedPart{0, kNewPart}));
  // Response 3 ends the placing at once, so by default an import gets as far as the point dialog
  // but picks no point.
  ON_CALL(host, point_construct(_, _)).WillByDefault([](char*, PointDialogState& state) {
    state.response = 3;
    return 0;
  });
}

TEST_F(RunImport, AFailedModelUpdateStillWritesSavesAndPlaces) {
  NiceMock<MockHost> host;
  make_cooperative(host);
  pick(download_file(12));
  platform.add_directory(u"C:\\Mould");
  ON_CALL(host, clone(_, _)).WillByDefault([this](const CloneRequest&, CloneStep& step) {
    if (!step.before_directory()) return false;
    // The copy has to stand under this very name, as the import looks for it after the clone; a
    // clone that reports success without it ends the import.
    platform.add_file(u"C:\\Mould\\\\PIN_0107093005.prt", "clone");
    return true;
  });
  // A non-zero answer is a failed update. It is told to the designer, yet the import goes on to
  // write, save and place.
  ON_CALL(host, update_session()).WillByDefault(Return(1));
  // Expectations set later take precedence: the ordered ones below.
  EXPECT_CALL(host, assign_text_attribute(kNewPart, ::testing::Matcher<const char*>(_), _))
      .Times(AnyNumber());
  {
    ::testing::InSequence order;
    // From here the order is fixed: the message, the second update, the order code, the save, the
    // close, the return to the work part and only then the point dialog.
    EXPECT_CALL(host, message(::testing::Matcher<const char*>(StrEq("Wrong Paramaters!"))));
    EXPECT_CALL(host, update_all_features());
    EXPECT_CALL(host,
                assign_text_attribute(kNewPart, ::testing::Matcher<const char*>(StrEq("Zu_Order")),
                                      std::u16string(u"EJ-6-150")));
    EXPECT_CALL(host, part_save());
    // After a save that worked the scope is 0; after a failed one it is 1, as
    // AFailedSaveIsToldTheCloneRemovedAndNothingPlaced expects.
    EXPECT_CALL(host, part_close(kNewPart, CloseScope{0}, CloseMode{1}));
    EXPECT_CALL(host, set_display_part(kWorkPart));
    EXPECT_CALL(host, point_construct(_, _));
  }
  run_import(host, platform);
}

TEST_F(RunImport, AWorkPartWithoutAFolderEndsBeforeTheClone) {
  // Neither name contains a separator, so there is no folder to clone into. The designer gets one
  // message and no folder is created.
  for (const std::u16string name : {u"top.prt", u""}) {
    NiceMock<MockHost> host;
    make_cooperative(host);
    MemoryPlatform fresh;
    fresh.add_file(kDownload, download_file(12));
    fresh.file_dialog_answers.push_back(kDownload);
    ON_CALL(host, ask_part_name(kWorkPart)).WillByDefault(Return(name));
    EXPECT_CALL(host, clone(_, _)).Times(0);
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(_)));
    run_import(host, fresh);
    EXPECT_TRUE(fresh.created_directories.empty());
  }
}

TEST_F(RunImport, AFailedCloneEndsBeforeAnyEditOrSave) {
  NiceMock<MockHost> host;
  make_cooperative(host);
  pick(download_file(12));
  // The step runs but the host still answers false, so the failure is the host's own. Nothing may
  // then be opened, edited, saved or placed.
  ON_CALL(host, clone(_, _)).WillByDefault([](const CloneRequest&, CloneStep& step) {
    step.before_directory();
    return false;
  });
  EXPECT_CALL(host, part_open(_)).Times(0);
  EXPECT_CALL(host, edit_expression(_)).Times(0);
  EXPECT_CALL(host, part_save()).Times(0);
  EXPECT_CALL(host, point_construct(_, _)).Times(0);
  EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(_)));
  run_import(host, platform);
}

// Each way an import ends, as the several-files button sees it.
class RecordedEnds : public ImportObserver {
 public:
  // Called once for each file that was tried, so an import of several files leaves one entry per
  // file, in order.
  void ended(ImportEnd end) override { ends.push_back(end); }
  std::vector<ImportEnd> ends;
};

// The part's name is Zu_, the order code and a stamp, the copy's is the template's name and the
// same stamp: 0107093005 is 7 January, 09:30:05. The folder keeps its own separator and another is
// added, hence the doubled one.
const std::u16string kNewPartPath = u"C:\\Mould\\\\Zu_EJ-6-150_0107093005.prt";
const std::u16string kClonePath = u"C:\\Mould\\\\PIN_0107093005.prt";

class RunImportOnAFolder : public RunImport {
 protected:
  // The defaults for clone and save write the files a real host would leave, so tests can check
  // afterwards which of them remain. The lambdas reach the platform through the fixture, so they
  // still work after a test assigns a new MemoryPlatform to it.
  void SetUp() override {
    make_cooperative(host);
    platform.add_directory(u"C:\\Mould");
    // What the host's clone wrote.
    ON_CALL(host, clone(_, _)).WillByDefault([this](const CloneRequest&, CloneStep& step) {
      // If the step refuses, no file is written, so the folder looks as it does after a clone that
      // never ran.
      if (!step.before_directory()) return false;
      platform.add_file(kClonePath, "clone");
      return true;
    });
    ON_CALL(host, part_save()).WillByDefault([this] {
      platform.add_file(kNewPartPath, "saved");
      return 0;
    });
  }
  // One host serves a whole test. Tests that loop therefore verify and clear its expectations
  // after each round, which leaves the defaults set here in place.
  NiceMock<MockHost> host;
};

TEST_F(RunImportOnAFolder, AFailedSaveIsToldTheCloneRemovedAndNothingPlaced) {
  pick(download_file(12));
  // Replaces the default save, so no file appears under kNewPartPath and the import sees a
  // non-zero answer.
  EXPECT_CALL(host, part_save()).WillOnce(Return(1));
  {
    ::testing::InSequence order;
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                          u"The new part could not be saved: " + kNewPartPath)));
    EXPECT_CALL(host, part_close(kNewPart, CloseScope{1}, CloseMode{1}));
    EXPECT_CALL(host, set_display_part(kWorkPart));
  }
  EXPECT_CALL(host, point_construct(_, _)).Times(0);
  EXPECT_CALL(host, add_part_to_assembly(_, _, _, _, _, _)).Times(0);
  run_import(host, platform);
  // The copy served only to make the new part, so it must not stay behind when that part could not
  // be saved.
  EXPECT_FALSE(platform.has_file(kClonePath));
}

TEST_F(RunImportOnAFolder, TheClonesFileGoesWhenItsCopyCannotBeOpened) {
  pick(download_file(12));
  // A non-zero error and no tag. There is nothing to edit or save, and the message names the copy,
  // not the part that was to be made.
  ON_CALL(host, part_open(_)).WillByDefault(Return(OpenedPart{5, NULL_TAG}));
  EXPECT_CALL(host, part_save()).Times(0);
  EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                        u"The cloned part could not be opened: " + kClonePath)));
  run_import(host, platform);
  EXPECT_FALSE(platform.has_file(kClonePath));
}

// Each way the clone gives no copy of the import's own ends the import
// before the copy is opened, and the designer is told which it was.
TEST_F(RunImportOnAFolder, EachFailureOfTheCloneIsToldInItsOwnWords) {
  // What the host's clone does in a row: it is never called, it answers false, or it answers true
  // without a file standing under the expected name.
  enum class Clone { not_asked, refused, done_without_copy };
  struct Case {
    const char* what;
    // Prepares the obstacle once the folder and the download file are there, just before the
    // import starts.
    std::function<void(MemoryPlatform&)> before;
    Clone clone;
    std::u16string told;
  };
  const Case cases[] = {
      {"the copy's name is taken",
       [](MemoryPlatform& p) { p.add_file(kClonePath, "someone else's"); }, Clone::not_asked,
       u"The template was not cloned, so no part was made; the name of its copy is taken "
       u"already: " +
           kClonePath},
      {"the folder cannot be listed",
       [](MemoryPlatform& p) {
         // Makes the listing of the folder fail. The host is still asked to clone in this row,
         // unlike the one where the name is taken.
         p.faults.fault = {"folder_entries", 1, true};
       },
       Clone::refused,
       u"The template was not cloned, so no part was made; the work part's folder could not be "
       u"listed: C:\\Mould\\"},
      {"the host refuses the clone", [](MemoryPlatform&) {}, Clone::refused,
       u"The template could not be cloned, so no part was made. A file the clone may have "
       u"written before it failed is left in the work part's folder."},
      {"the clone is done but wrote no copy under its name", [](MemoryPlatform&) {},
       Clone::done_without_copy,
       u"The template was cloned, but no copy of its own stands under " + kClonePath +
           u", so no part was made. What the clone wrote is left in the work part's folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform = MemoryPlatform();
    platform.add_directory(u"C:\\Mould");
    pick(download_file(12));
    c.before(platform);
    const Clone answer = c.clone;
    EXPECT_CALL(host, clone(_, _))
        .Times(answer == Clone::not_asked ? 0 : 1)
        .WillRepeatedly([answer](const CloneRequest&, CloneStep& step) {
          // The step runs in both cases, and only done_without_copy can answer true. No file is
          // added either way, which is what sets this clone apart from the default one.
          return step.before_directory() && answer == Clone::done_without_copy;
        });
    EXPECT_CALL(host, part_open(_)).Times(0);
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(c.told)));
    RecordedEnds observer;
    run_import(host, platform, ImportKind::single, observer);
    // All four rows share one end; only the message tells the designer which failure it was.
    EXPECT_EQ(observer.ends, std::vector<ImportEnd>{ImportEnd::no_copy});
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(RunImportOnAFolder, TemplatesAfterALeadingSeparatorOrInSlashedFoldersImport) {
  // Windows reads "/" as a separator: the host names its copy after the
  // template's own file, and that copy is what is opened and removed.
  for (const std::string name : {"\\PIN", "/PIN", "Tpl/Pins/PIN", "Tpl\\Pins/PIN"}) {
    SCOPED_TRACE(name);
    platform = MemoryPlatform();
    platform.add_directory(u"C:\\Mould");
    pick(download_file(12, "2.00.0000", name));
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(_))).Times(0);
    // The name is appended as it stands, so \PIN gives C:\Cat\\PIN.prt. No action is named here,
    // so the default clone still runs and writes the copy.
    EXPECT_CALL(host, clone(ClonesPart(u"C:\\Cat\\" + platform.from_ansi(name) + u".prt"), _));
    EXPECT_CALL(host, part_open(kClonePath));
    EXPECT_CALL(host, point_construct(_, _));
    run_import(host, platform);
    // After a good import the intermediate copy is gone and only the saved part remains.
    EXPECT_FALSE(platform.has_file(kClonePath));
    EXPECT_TRUE(platform.has_file(kNewPartPath));
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// What an import writes on its part, read back by the next import of the
// same file: that part is the same item, and the answer decides.
TEST_F(RunImportOnAFolder, AnItemAlreadyInTheFolderIsPlacedAgainOrMadeAnewAsTheDesignerAnswers) {
  pick(download_file(80));  // a parameter list of several chunks
  // Collects the attributes the first import writes, so that the second import is shown exactly
  // what the first one stored and not a list made up here.
  std::map<std::u16string, std::u16string> written;
  ON_CALL(host, assign_text_attribute(kNewPart, ::testing::Matcher<const char*>(_), _))
      .WillByDefault([&](tag_t, const char* title, const std::u16string& value) {
        written[from_ascii(title)] = value;
        return 0;
      });
  // Titles come through two overloads, narrow and wide. Both are recorded in the same map, so
  // chunks of the parameter list are found whichever one wrote them.
  ON_CALL(host, assign_text_attribute(kNewPart, ::testing::Matcher<const std::u16string&>(_), _))
      .WillByDefault([&](tag_t, const std::u16string& title, const std::u16string& value) {
        written[title] = value;
        return 0;
      });
  run_import(host, platform);
  // Makes sure that the list really was split; otherwise the comparison below would not cover
  // putting the chunks together.
  ASSERT_GT(written.count(u"Zu_ParaList_2"), 0u);
  ::testing::Mock::VerifyAndClearExpectations(&host);

  constexpr tag_t kMade = 30;
  // The stamp 0101000000 differs from the one this import would use, so the earlier part and a new
  // one cannot be confused by name.
  const std::u16string made = u"C:\\Mould\\Zu_EJ-6-150_0101000000.prt";
  platform.add_file(made, "the part an earlier import made");
  // Only the earlier part carries attributes. The work part, also among the open parts, reads as
  // having none and so cannot match the item.
  const auto read = [&](tag_t part, const std::u16string& title) -> std::optional<std::u16string> {
    const auto found = written.find(title);
    if (part != kMade || found == written.end()) return std::nullopt;
    return found->second;
  };
  enum class Then { placed_again, made_anew, nothing };
  // An answer of 0 is treated like No: a new part is made, and nothing is placed again without a
  // clear Yes.
  for (const auto& [answer, then] :
       {std::pair{kIdYes, Then::placed_again}, std::pair{kIdNo, Then::made_anew},
        std::pair{0, Then::made_anew},  // the box could not be shown
        std::pair{kIdCancel, Then::nothing}}) {
    SCOPED_TRACE(answer);
    platform.file_dialog_answers.push_back(kDownload);
    platform.question_answers.push_back(answer);
    // The platform is kept across the answers, so earlier questions are cleared for the comparison
    // below to see just this round's.
    platform.questions.clear();
    ON_CALL(host, ask_num_parts()).WillByDefault(Return(2));
    ON_CALL(host, ask_nth_part(0)).WillByDefault(Return(kWorkPart));
    ON_CALL(host, ask_nth_part(1)).WillByDefault(Return(kMade));
    ON_CALL(host, ask_part_name(kMade)).WillByDefault(Return(made));
    ON_CALL(host, read_text_attribute(_, ::testing::Matcher<const char*>(_)))
        .WillByDefault(
            [&](tag_t part, const char* title) { return read(part, from_ascii(title)); });
    ON_CALL(host, read_text_attribute(_, ::testing::Matcher<const std::u16string&>(_)))
        .WillByDefault(read);
    // One pick, then Cancel.
    ON_CALL(host, point_construct(_, _)).WillByDefault([](char*, PointDialogState& state) {
      state.response = state.point[0] == 0 ? 1 : 3;
      state.point[0] = 1;
      return 0;
    });
    const bool made_anew = then == Then::made_anew;
    EXPECT_CALL(host, clone(_, _)).Times(made_anew ? 1 : 0);
    EXPECT_CALL(host, part_save()).Times(made_anew ? 1 : 0);
    if (then == Then::nothing) {
      EXPECT_CALL(host, point_construct(_, _)).Times(0);
    } else {
      ::testing::InSequence order;
      // The undo mark comes before the part is added, so that undoing to it takes the placing back
      // as well.
      EXPECT_CALL(host, set_visible_undo_mark(std::u16string(u"Morvex EJ-6-150")));
      if (made_anew) {
        // The new part's exact name is left open; what counts is that neither its path nor its
        // instance name is that of the earlier part.
        EXPECT_CALL(host, add_part_to_assembly(
                              kWorkPart, ::testing::Ne(made),
                              ::testing::Ne(std::u16string(u"Zu_EJ-6-150_0101000000")), _, _, _));
      } else {
        // The instance is named after the part's file, without folder and extension.
        EXPECT_CALL(host, add_part_to_assembly(kWorkPart, made,
                                               std::u16string(u"Zu_EJ-6-150_0101000000"), _, _, _));
      }
    }
    run_import(host, platform);
    EXPECT_EQ(platform.questions,
              std::vector<std::u16string>{
                  u"This item is already in the assembly as Zu_EJ-6-150_0101000000.prt. Place "
                  u"more of it? Yes places more of that part, No makes a new part of the item, "
                  u"Cancel ends the import."});
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

TEST_F(RunImportOnAFolder, EachButtonPlacesItsOwnWay) {
  // The oriented button's dialog in place of the point dialog; the others
  // keep the point dialog.
  for (const ImportKind kind : {ImportKind::single, ImportKind::oriented, ImportKind::several}) {
    SCOPED_TRACE(static_cast<int>(kind));
    platform = MemoryPlatform();
    platform.add_directory(u"C:\\Mould");
    platform.add_file(kDownload, download_file(12));
    platform.file_dialog_answers.push_back(kDownload);
    // Both queues are filled because choosing several files takes its answer from a different one
    // than choosing a single file.
    platform.files_dialog_answers.push_back({kDownload});
    const bool oriented = kind == ImportKind::oriented;
    EXPECT_CALL(host, point_construct(_, _)).Times(oriented ? 0 : 1);
    EXPECT_CALL(host, specify_csys(_, _)).Times(oriented ? 1 : 0);
    // One file chosen: no count of them.
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(_))).Times(0);
    RecordedEnds observer;
    run_import(host, platform, kind, observer);
    // Cancelling the point dialog without a pick still counts as placed, since the part itself was
    // made.
    EXPECT_EQ(observer.ends, std::vector<ImportEnd>{ImportEnd::placed});
    ASSERT_EQ(platform.file_dialogs.size(), 1u);
    const bool several = kind == ImportKind::several;
    // The flag for choosing more than one file may be set for the several-files button and for no
    // other.
    EXPECT_EQ((platform.file_dialogs[0].flags & kOfnAllowMultiSelect) != 0, several);
    ::testing::Mock::VerifyAndClearExpectations(&host);
  }
}

// Five files with five fates: a and e are placed, b ends with its update, c ends quietly and d
// cannot be read. None of these stops the files after it.
TEST_F(RunImportOnAFolder, SeveralFilesAreImportedInTheDialogsOrderWhateverEachEnd) {
  const std::u16string files[] = {u"C:\\Cat\\a.dat", u"C:\\Cat\\b.dat", u"C:\\Cat\\c.dat",
                                  u"C:\\Cat\\d.dat", u"C:\\Cat\\e.dat"};
  platform.add_file(files[0], download_file(12));
  platform.add_file(files[1], download_file(12, "2.00.0001"));  // the update is chosen
  platform.add_file(files[2], download_file(8));                // too few lines: quiet
  // files[3] is gone by the time it is read.
  platform.add_file(files[4], download_file(12));
  platform.files_dialog_answers.push_back(std::vector<std::u16string>(files, files + 5));
  // One answer is enough, as only b.dat has a version that raises the prompt.
  platform.prompt_answers.push_back(kIdOk);
  {
    ::testing::InSequence order;
    // The sequence runs from the point dialog for a, over the message about d, to the dialog for e
    // and the count; b and c send the host no message.
    EXPECT_CALL(host, point_construct(_, _));
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(ContainsText(files[3]))));
    EXPECT_CALL(host, point_construct(_, _));
    // Only files that ended as placed are counted, which makes 2 of 5 here.
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                          u"Morvex imported 2 of 5 download files.")));
  }
  RecordedEnds observer;
  run_import(host, platform, ImportKind::several, observer);
  EXPECT_EQ(observer.ends, (std::vector<ImportEnd>{ImportEnd::placed, ImportEnd::update_chosen,
                                                   ImportEnd::too_few_parameter_lines,
                                                   ImportEnd::unreadable, ImportEnd::placed}));
  EXPECT_EQ(platform.opened_addresses.size(), 1u);
  EXPECT_EQ(platform.open_files, 0);
}

// Memory running out during one file ends that file as it ends a single
// import; the files after it are not tried, and the closing count is still
// told.
TEST_F(RunImportOnAFolder, MemoryRunningOutDuringOneOfSeveralFilesStillEndsWithTheCount) {
  const std::u16string files[] = {u"C:\\Cat\\a.dat", u"C:\\Cat\\b.dat", u"C:\\Cat\\c.dat"};
  for (const std::u16string& file : files) platform.add_file(file, download_file(12));
  platform.files_dialog_answers.push_back(std::vector<std::u16string>(files, files + 3));
  int clones = 0;
  ON_CALL(host, clone(_, _)).WillByDefault([&](const CloneRequest&, CloneStep& step) -> bool {
    // The second clone throws before its step runs and before a copy is written, so the first file
    // is finished and the second has made nothing.
    if (++clones == 2) throw std::bad_alloc();
    if (!step.before_directory()) return false;
    platform.add_file(kClonePath, "clone");
    return true;
  });
  {
    ::testing::InSequence order;
    EXPECT_CALL(host, point_construct(_, _));
    EXPECT_CALL(host, message(::testing::Matcher<const char*>(
                          ::testing::StrEq("Morvex stopped the import: out of memory."))));
    EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(
                          u"Morvex imported 1 of 3 download files.")));
  }
  RecordedEnds observer;
  run_import(host, platform, ImportKind::several, observer);
  // Two clones for three files: c.dat was never begun. For the same reason the observer has two
  // ends, not three.
  EXPECT_EQ(clones, 2);
  EXPECT_EQ(observer.ends, (std::vector<ImportEnd>{ImportEnd::placed, ImportEnd::out_of_memory}));
  EXPECT_EQ(platform.open_files, 0);
}

// With no files queued the dialog counts as cancelled. Not even the work part is asked for, and no
// count such as 0 of 0 is shown.
TEST_F(RunImportOnAFolder, NoFileChosenInTheSeveralFilesDialogEndsAtOnce) {
  EXPECT_CALL(host, message(::testing::Matcher<const std::u16string&>(_))).Times(0);
  EXPECT_CALL(host, ask_work_part()).Times(0);
  RecordedEnds observer;
  run_import(host, platform, ImportKind::several, observer);
  EXPECT_EQ(observer.ends, std::vector<ImportEnd>{ImportEnd::no_file_chosen});
}

}  // namespace
}  // namespace morvex
