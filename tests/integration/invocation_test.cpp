// Whole invocations: morvex-host loads the plug-in and calls it as NX does;
// the designer's answers come from a script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives complete imports through morvex-host and checks them from three sides: the printed
// output, the journal of calls, and the files left in the scratch folder. A test writes a work
// assembly, a template part and a download file, then passes one string of answers that the
// dialogs consume in order: the download file's path, replies to any question, then points until
// the placing ends. The answers must match the sequence of dialogs exactly, since a missing or
// extra line shifts all that follow. Tests that read placed components back from the assembly pass
// --save-work.
const char kTopPart[] = R"({"expressions": [], "attributes": [], "components": []})";
// The formulas differ from what the download file brings, so an import shows: D goes from 4 to 6,
// and HD, which the file does not mention, must follow from 4+4=8 to 6+4=10. The file's "do" lands
// in the expression named ddo, from 1 to 2.
const char kPinPart[] = R"({
  "expressions": [
    {"name": "D", "formula": "4"},
    {"name": "L", "formula": "100"},
    {"name": "HD", "formula": "D+4"},
    {"name": "ddo", "formula": "1"}
  ],
  "attributes": [], "components": []})";

// Builds a version block followed by a product block, one field to a line, so the order of lines
// is the format. Version 2.00.0001 brings up the update question and 2.00.0000 does not. The first
// expression_lines parameters are taken in turn from three, and the extra one follows: 2 with
// "L=D*NOPE" gives D=6, L=150, L=D*NOPE.
std::string download_file(const std::string& version, int expression_lines,
                          const std::string& extra_expression = "") {
  std::string text = "Version_Start\n" + version + "\nhttps://vendor.example/morvex\nVersion_End\n";
  text += "QuorinVozi_Start\nEJP\nEJP-6-150\nPIN\n";
  const char* expressions[] = {"D=6", "L=150", "do=2"};
  for (int k = 0; k < expression_lines; ++k) text += std::string(expressions[k % 3]) + "\n";
  if (!extra_expression.empty()) text += extra_expression + "\n";
  text += "reserved 1\nreserved 2\n1\nEjector pin\nhttp://vendor.example/p.png\nPin 6x150\n";
  text += "Vozi\n1.2210\n3 days\nQuorinVozi_End\n";
  return text;
}

// The responses the point dialog gave, in order, as the journal shows them.
std::vector<int> responses_in(const HostRun& run) {
  std::vector<int> responses;
  for (const nlohmann::json& entry : run.journal) {
    // value() with a default passes over entries that have no "call" key, and a dialog entry
    // without a response adds nothing to the list.
    if (entry.value("call", "") == "UF_UI_point_construct" && entry.contains("response")) {
      responses.push_back(entry["response"]);
    }
  }
  return responses;
}

// Each test gets its own scratch folder. The template and the download file lie in catalogue and
// the assembly in mould, so whatever else appears in mould was made by the import.
class Invocation : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", kTopPart);
    scratch.write("catalogue/PIN.prt", kPinPart);
  }
  // Returns the path in its Windows form because the tests type it as the answer to the file
  // dialog. A second call in the same test replaces item.dat.
  std::string put_download(const std::string& text) {
    return windows_path(scratch.write("catalogue/item.dat", text));
  }
  HostRun run(const std::string& answers, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--work", "mould/top.prt"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  Scratch scratch;
};

TEST(InvocationFrame, WithoutAWorkPartOnlyAsksForOne) {
  Scratch scratch;
  const HostRun run = scratch.run({}, "");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.printed("Please open prt file!")) << run.output;
  EXPECT_FALSE(run.printed("Please Select Download dat file")) << run.output;
  // The session is opened and closed even though there is nothing to import; the single uc1601 is
  // the message asking for a part.
  EXPECT_EQ(run.count("UF_initialize"), 1);
  EXPECT_EQ(run.count("UF_terminate"), 1);
  EXPECT_EQ(run.count("uc1601"), 1);
}

TEST(InvocationFrame, ARefusedSessionShowsNothingAndIsNotClosed) {
  Scratch scratch;
  scratch.write("top.prt", kTopPart);
  const HostRun run = scratch.run({"--work", "top.prt", "--fail", "UF_initialize"}, "");
  EXPECT_EQ(run.count("UF_initialize"), 1);
  // A session that was never opened must not be terminated, so the usual pair of one UF_initialize
  // and one UF_terminate does not hold here.
  EXPECT_EQ(run.count("UF_terminate"), 0);
  EXPECT_EQ(run.count("uc1601"), 0);
  EXPECT_FALSE(run.printed("Please Select Download dat file")) << run.output;
}

TEST_F(Invocation, CancelledDialogEndsQuietly) {
  for (const std::string answers : {"cancel\n", ""}) {
    // The local variable hides the fixture's method of the same name, even within its own
    // initializer, so the call needs this->.
    const HostRun run = this->run(answers);
    EXPECT_TRUE(run.printed("Please Select Download dat file")) << run.output;
    EXPECT_EQ(run.count("uc1601"), 0) << run.output;
    EXPECT_EQ(run.count("UF_CLONE_initialise"), 0);
    EXPECT_EQ(run.count("UF_terminate"), 1);
  }
}

TEST_F(Invocation, UpdateEndsTheImportLaterGoesOn) {
  const std::string path = put_download(download_file("2.00.0001", 3));
  // The second answer goes to the update question. "update" stops before any cloning, while
  // "later" carries on with the same file, and the new part is saved even though "done" places no
  // instance.
  HostRun update = run(path + "\nupdate\n");
  EXPECT_TRUE(update.printed("Update to the lastest version:")) << update.output;
  EXPECT_TRUE(update.printed("https://vendor.example/morvex")) << update.output;
  EXPECT_EQ(update.count("UF_CLONE_initialise"), 0);
  EXPECT_EQ(update.count("uc1601"), 0);

  HostRun later = run(path + "\nlater\ndone\n");
  EXPECT_EQ(later.count("UF_CLONE_perform_clone"), 1) << later.output;
  EXPECT_EQ(later.count("UF_PART_save"), 1);
}

TEST_F(Invocation, QuietEndsMakeNothing) {
  const std::string cases[] = {
      "Version_Start\n2.00.0000\nx\nVersion_End\n",                   // no product block
      "QuorinVozi_Start\nEJP\nEJP-1\nPIN\n1\n2\n3\n4\n5\n6\n7\n8\n",  // eight parameter lines
  };
  for (const std::string& text : cases) {
    const std::string path = put_download(text);
    const HostRun run = this->run(path + "\n");
    // Neither file brings up a message: the import stops without a word, but the session is still
    // closed.
    EXPECT_EQ(run.count("uc1601"), 0) << run.output;
    EXPECT_EQ(run.count("UF_ASSEM_ask_work_part"), 1) << "only the frame's";
    EXPECT_EQ(run.count("UF_terminate"), 1);
  }
}

TEST_F(Invocation, ADownloadFileOver64MiBIsRefusedBeforeItIsRead) {
  const std::filesystem::path file = scratch.write("catalogue/item.dat", download_file("1.00", 3));
  // The file becomes 67,108,865 bytes, one more than the limit. Growing it only appends zeros, so
  // the valid blocks stay at its start and the update question would be within reach if the text
  // were read.
  std::filesystem::resize_file(file, (std::uintmax_t{64} << 20) + 1);  // sparse
  const std::string path = windows_path(file);
  const HostRun run = this->run(path + "\nupdate\n");
  EXPECT_TRUE(run.printed("[NX] The download file is too large: " + path + "\n")) << run.output;
  EXPECT_FALSE(run.printed("Update to the lastest version")) << "the file was read";
  EXPECT_EQ(run.count("uc1601"), 1);
}

TEST_F(Invocation, AWholeImportMakesSavesAndPlacesThePart) {
  const std::string path = put_download(download_file("2.00.0000", 3));
  // The four answers after the path map to the four responses checked below: a typed point gives
  // 2, the blank line accepts the dialog's current point and gives 2 again, the pick gives 1, and
  // "done" gives 3.
  const HostRun run = this->run(path + "\n10 20 30\n\npick 40 50 60\ndone\n", {"--save-work"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The dialog answered as NX does: UF_UI_OK for a point, UF_UI_PICK_RESPONSE
  // for a pick, UF_UI_CANCEL for done.
  EXPECT_EQ(responses_in(run), (std::vector<int>{2, 2, 1, 3}));

  // One new part beside the assembly; the clone's file is gone.
  std::vector<std::string> made;
  for (const std::string& name : scratch.files_in("mould")) {
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of
    // the name varies from run to run and is left open.
    if (name.rfind("Zu_EJP-6-150_", 0) == 0) made.push_back(name);
  }
  // Fatal, because made[0] is used from here on.
  ASSERT_EQ(made.size(), 1u) << run.output;
  EXPECT_THAT(scratch.files_in("mould"), Not(Contains(HasSubstr("PIN_"))));

  const nlohmann::json part = scratch.read_json("mould/" + made[0]);
  std::vector<std::string> titles;
  for (const auto& attribute : part["attributes"]) titles.push_back(attribute["title"]);
  // ElementsAre fixes the order too, which the checks by index below depend on: 1 is Zu_ParaList_1
  // and 2 is Zu_ParaListNum.
  EXPECT_THAT(titles, ElementsAre("Zu_Order", "Zu_ParaList_1", "Zu_ParaListNum", "Zu_Photo",
                                  "Zu_PartName", "Zu_Brand", "Zu_Material", "Zu_Delivery",
                                  "Zu_ISSET", "ZU_TYPE", "Zu_BOMTYPE", "Zu_isAssem"));
  // The product type and the parameter lines are joined in the file's order: EJP, then D=6, L=150
  // and do=2, with AddinType last.
  EXPECT_EQ(part["attributes"][1]["value"], "%Type=EJP;D=6;L=150;do=2;AddinType=0%");
  EXPECT_EQ(part["attributes"][2]["value"], 1);
  EXPECT_EQ(part["attributes"][2]["type"], "integer");
  for (const auto& expression : part["expressions"]) {
    if (expression["name"] == "D") {
      EXPECT_EQ(expression["formula"], "6");
    } else if (expression["name"] == "HD") {
      // HD keeps its formula D+4, so its computed value is compared; 10 shows that the part was
      // re-evaluated after D became 6.
      EXPECT_DOUBLE_EQ(expression["value"].get<double>(), 10.0);
    } else if (expression["name"] == "ddo") {
      EXPECT_EQ(expression["formula"], "2");
    }
  }

  // Three instances in the work assembly, one name, each at its own point.
  const nlohmann::json top = scratch.read_json("mould/top.prt");
  ASSERT_EQ(top["components"].size(), 3u) << run.output;
  // Drops the four characters of ".prt": an instance is named after its part file without the
  // extension.
  const std::string instance = made[0].substr(0, made[0].size() - 4);
  EXPECT_EQ(top["components"][0]["instance_name"], instance);
  EXPECT_EQ(top["components"][2]["instance_name"], instance);
  EXPECT_EQ(top["components"][0]["origin"], nlohmann::json({10.0, 20.0, 30.0}));
  // The blank answer placed a second instance at the same point as the first.
  EXPECT_EQ(top["components"][1]["origin"], nlohmann::json({10.0, 20.0, 30.0}));
  EXPECT_EQ(top["components"][2]["origin"], nlohmann::json({40.0, 50.0, 60.0}));
  EXPECT_EQ(run.count("UF_PART_save"), 1) << "the plug-in never saves the assembly";
}

TEST_F(Invocation, AFailedSaveIsToldAndNothingIsPlacedOrLeftBehind) {
  const std::string path = put_download(download_file("2.00.0000", 3));
  const HostRun run =
      this->run(path + "\n1 2 3\ndone\n", {"--save-work", "--fail", "UF_PART_save"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The literal stands for two backslashes, so the message is expected with a doubled separator
  // between folder and file name.
  EXPECT_TRUE(run.printed("[NX] The new part could not be saved: " +
                          windows_path(scratch.root() / "mould") + "\\\\Zu_EJP-6-150_"))
      << run.output;
  // The save comes before the placing, so its failure must keep the point dialog from being shown;
  // the point in the answers is never read.
  EXPECT_EQ(run.count("UF_UI_point_construct"), 0);
  EXPECT_EQ(run.count("UF_ASSEM_add_part_to_assembly"), 0);
  // Neither the new part nor the clone's file: the assembly's folder is as it was.
  EXPECT_THAT(scratch.files_in("mould"), ElementsAre("top.prt"));
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 0u);
}

// NX refuses a text value of more than 132 characters; the plug-in does not
// look at the result, so the part is made without that attribute.
TEST_F(Invocation, AnAttributeValueTooLongForNxIsMissingFromThePart) {
  std::string text = download_file("2.00.0000", 3);
  const std::string photo = "http://vendor.example/p.png";
  // The address has 27 characters; with "?" and 120 more it reaches 148, over the limit of 132.
  text.replace(text.find(photo), photo.size(), photo + "?" + std::string(120, 'q'));
  const std::string path = put_download(text);
  const HostRun run = this->run(path + "\n1 2 3\ndone\n", {"--save-work"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<std::string> made;
  for (const std::string& name : scratch.files_in("mould")) {
    if (name.rfind("Zu_EJP-6-150_", 0) == 0) made.push_back(name);
  }
  ASSERT_EQ(made.size(), 1u) << run.output;
  const nlohmann::json part = scratch.read_json("mould/" + made[0]);
  std::vector<std::string> titles;
  for (const auto& attribute : part["attributes"]) titles.push_back(attribute["title"]);
  EXPECT_THAT(titles, Not(Contains("Zu_Photo")));
  EXPECT_THAT(titles, Contains("Zu_PartName"));
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u);
}

// Windows finds the template whatever the case it is written in, and so
// does the stand-in; the clone's file, named after the name as written,
// goes after the save.
TEST_F(Invocation, ATemplateWrittenInOtherCaseImportsAsOnWindows) {
  std::string text = download_file("2.00.0000", 3);
  // Searching with both newlines matches the template's whole line; the five characters replaced
  // are the name and its two line ends.
  text.replace(text.find("\nPIN\n"), 5, "\nPin\n");
  const std::string path = put_download(text);
  const HostRun run = this->run(path + "\n1 2 3\ndone\n", {"--save-work"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.count("uc1601"), 0) << run.output;
  EXPECT_EQ(run.count("UF_PART_save"), 1) << run.output;
  std::vector<std::string> names = scratch.files_in("mould");
  // Exactly two files means that the clone's file is gone whatever the case of its name, which a
  // search for "PIN_" would not prove. The names come sorted, and capital Z precedes small t.
  ASSERT_EQ(names.size(), 2u) << run.output;
  EXPECT_EQ(names[1], "top.prt");
  EXPECT_EQ(names[0].rfind("Zu_EJP-6-150_", 0), 0u) << names[0];
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u);
}

TEST_F(Invocation, AnAssemblyCopysComponentsStayLoadedAfterItsSave) {
  scratch.write("catalogue/SET.prt", R"({"expressions": [], "attributes": [],
      "components": [{"part": "PIN.prt", "instance_name": "PIN"}]})");
  // No parameter lines are written, since the SET template has no expressions for them to change.
  std::string text = download_file("2.00.0000", 0);
  text.replace(text.find("\nPIN\n"), 5, "\nSET\n");
  const std::string path = put_download(text);
  const HostRun run = this->run(path + "\ndone\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::vector<nlohmann::json> closes;
  for (const nlohmann::json& entry : run.journal) {
    if (entry.value("call", "") == "UF_PART_close") closes.push_back(entry["args"]);
  }
  // One close for the whole import: the component's copy gets no close of its own, and the scope
  // recorded for the new part must not take it along.
  ASSERT_EQ(closes.size(), 1u) << run.output;
  EXPECT_EQ(closes[0]["scope"], 0);
  EXPECT_EQ(closes[0]["mode"], 1);
  // The new part itself is closed; the copy of its component is still loaded.
  EXPECT_THAT(run.output, HasSubstr("loaded parts: 2\n")) << run.output;
  EXPECT_THAT(run.output, HasSubstr(windows_path(scratch.root() / "mould") + "\\PIN_"));
}

// NX names files of up to 1,156 characters; a work folder of about 1,100
// leaves the new part's name (about 30 more) just inside.
TEST_F(Invocation, AWorkFolderOfAThousandCharactersGetsItsPart) {
  // The folder is lengthened by 100 characters at a time, a slash and a 99-character name, because
  // a single file name on Linux may not exceed 255 bytes.
  std::string folder = "deep";
  while (windows_path(scratch.root() / folder).size() < 1100) folder += "/" + std::string(99, 'f');
  scratch.write(folder + "/top.prt", kTopPart);
  const std::string path = put_download(download_file("2.00.0000", 3));
  const HostRun run =
      scratch.run({"--work", folder + "/top.prt", "--save-work"}, path + "\n1 2 3\ndone\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;

  std::vector<std::string> made;
  for (const std::string& name : scratch.files_in(folder)) {
    if (name.rfind("Zu_EJP-6-150_", 0) == 0) made.push_back(name);
  }
  ASSERT_EQ(made.size(), 1u) << run.output;
  // Confirms that the part's full path really reached the length this test is about.
  EXPECT_GT(windows_path(scratch.root() / folder / made[0]).size(), 1120u);
  EXPECT_THAT(scratch.files_in(folder), Not(Contains(HasSubstr("PIN_"))));
  const nlohmann::json top = scratch.read_json(folder + "/top.prt");
  ASSERT_EQ(top["components"].size(), 1u) << run.output;
  EXPECT_EQ(top["components"][0]["instance_name"], made[0].substr(0, made[0].size() - 4));
}

TEST_F(Invocation, AFailingPointDialogKeepsWhatWasPlaced) {
  const std::string path = put_download(download_file("2.00.0000", 3));
  // The dialog fails at its third showing, after two instances were added; the error ends the
  // placing but does not take them back.
  const HostRun run = this->run(path + "\n1 2 3\n4 5 6\nfail\n", {"--save-work"});
  EXPECT_TRUE(run.printed("UF_PART_point() is wrong!")) << run.output;
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 2u);
  EXPECT_EQ(run.count("UF_terminate"), 1);
}

TEST_F(Invocation, BackEndsThePlacingAsCancelDoes) {
  const std::string path = put_download(download_file("2.00.0000", 3));
  const HostRun run = this->run(path + "\n1 2 3\nback\n4 5 6\ndone\n", {"--save-work"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Only two responses although four answers were given: "back" returns 4 and ends the loop, so "4
  // 5 6" and "done" are never read.
  EXPECT_EQ(responses_in(run), (std::vector<int>{2, 4}));
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u);
  EXPECT_FALSE(run.printed("UF_PART_point() is wrong!")) << run.output;
}

TEST_F(Invocation, WrongParametersAreReportedAndTheImportGoesOn) {
  // NOPE is no expression of the template, so the last formula cannot be evaluated. The message is
  // a report only: the part is still updated, saved and placed once.
  const std::string path = put_download(download_file("2.00.0000", 2, "L=D*NOPE"));
  const HostRun run = this->run(path + "\n0 0 0\ndone\n");
  EXPECT_TRUE(run.printed("Wrong Paramaters!")) << run.output;
  EXPECT_EQ(run.count("UF_MODL_update_all_features"), 1);
  EXPECT_EQ(run.count("UF_PART_save"), 1);
  EXPECT_EQ(run.count("UF_ASSEM_add_part_to_assembly"), 1);
}

TEST_F(Invocation, TwoInvocationsInARowBehaveAlike) {
  const std::string path = put_download(download_file("2.00.0001", 0));
  // Both invocations read from the same input, so the answers for the second follow directly on
  // those for the first.
  const HostRun run = this->run(path + "\nupdate\n" + path + "\nupdate\n", {"--runs", "2"});
  EXPECT_EQ(run.count("UF_initialize"), 2);
  EXPECT_EQ(run.count("UF_terminate"), 2);
  std::size_t prompts = 0;
  // Each search resumes one character past the last match, which counts every prompt and ends at
  // npos.
  for (std::size_t at = run.output.find("Update to the lastest version:"); at != std::string::npos;
       at = run.output.find("Update to the lastest version:", at + 1)) {
    ++prompts;
  }
  EXPECT_EQ(prompts, 2u) << run.output;
}

TEST_F(Invocation, ASecondImportInTheSameSecondDoesNotOverwriteTheFirst) {
  const std::string path = put_download(download_file("2.00.0000", 3));
  // The second finds the first one's part and is told to make a new one.
  const HostRun run = this->run(path + "\n1 1 1\ndone\n" + path + "\nno\n2 2 2\ndone\n",
                                {"--runs", "2", "--save-work"});
  EXPECT_TRUE(run.printed("This item is already in the assembly as Zu_EJP-6-150_")) << run.output;
  int made = 0;
  for (const std::string& name : scratch.files_in("mould")) {
    made += name.rfind("Zu_EJP-6-150_", 0) == 0 ? 1 : 0;
  }
  // Two imports make two parts, whether or not they fell into the same second.
  EXPECT_EQ(made, 2) << run.output;
  EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 2u);
}

// The code page named by its iconv name is the one of that number: a
// download file in GBK, in a folder of Chinese name, imports alike.
TEST(InvocationCodePage, AnIconvNameImportsAsTheWindowsNumberDoes) {
  // Written as raw bytes so that the download file is in code page 936 whatever the encoding of
  // this source.
  const std::string description = "\xB6\xA5\xD5\xEB";  // "顶针" in code page 936
  std::vector<nlohmann::json> attributes;
  for (const char* setting : {"936", "GBK", "cp936"}) {
    SCOPED_TRACE(setting);
    Scratch scratch;
    scratch.write("mould/top.prt", kTopPart);
    scratch.write(u8"模具/PIN.prt", kPinPart);
    std::string text = download_file("2.00.0000", 3);
    text.replace(text.find("Ejector pin"), 11, description);
    const std::string path = windows_path(scratch.write(u8"模具/item.dat", text));
    setenv("MORVEX_CODEPAGE", setting, 1);
    const HostRun run =
        scratch.run({"--work", "mould/top.prt", "--save-work"}, path + "\n10 20 30\ndone\n");
    // Removed before the first ASSERT, which returns from the test on failure and would leave the
    // variable set for later tests.
    unsetenv("MORVEX_CODEPAGE");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::vector<std::string> made;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name.rfind("Zu_EJP-6-150_", 0) == 0) made.push_back(name);
    }
    ASSERT_EQ(made.size(), 1u) << run.output;
    attributes.push_back(scratch.read_json("mould/" + made[0])["attributes"]);
    EXPECT_EQ(scratch.read_json("mould/top.prt")["components"].size(), 1u) << run.output;
  }
  // The fatal checks in the loop guarantee three entries here. The part's JSON must hold the
  // description as UTF-8, and the other two settings must give the very same attributes.
  EXPECT_NE(attributes[0].dump().find(u8"顶针"), std::string::npos) << attributes[0].dump();
  EXPECT_EQ(attributes[1], attributes[0]);
  EXPECT_EQ(attributes[2], attributes[0]);
}

}  // namespace
}  // namespace morvex::integration
