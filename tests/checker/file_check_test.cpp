// The checker's verdicts and warnings, file by file, on small fixtures.
#include "file_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "checker_fixture.h"
#include "common/text.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "partgen/catalogue_attributes.h"
#include "paths.h"
#include "platform/make_platform.h"
#include "report.h"
#include "standin_control.h"

namespace morvex::checker::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Not;
using Lines = std::vector<std::string>;

// Gives a test a fresh scratch catalogue and one checker on it. check_lines changes the plain
// download lines, writes them as item.dat and checks that file, so an empty change is the good
// file the other cases depart from. The time and the code page are fixed, which keeps part names
// and converted text the same from run to run.
class FileCheckTest : public ::testing::Test {
 protected:
  FileCheckTest() {
    CheckSettings settings;
    // Appears in part names as month, day, hour, minute and second, two digits each and without
    // the year: 0102030405.
    settings.at = LocalTime{2026, 1, 2, 3, 4, 5, 0};
    std::unique_ptr<Platform> platform = make_platform_for_code_page(1252);
    // Needs the platform, so it has to run before the platform is moved into the checker below.
    work_folder = windows_form(*platform, scratch.work());
    settings.work_folder = scratch.work();
    settings.code_page = 1252;
    checker = std::make_unique<FileChecker>(std::move(platform), settings);
  }

  // The lead goes before the first line and is not one of the lines, so a byte-order mark shifts
  // neither the indexes used in a change nor the line numbers in the findings.
  FileCheck check_lines(const std::function<void(Lines&)>& change, const std::string& lead = "") {
    Lines lines = plain_download_lines();
    change(lines);
    return check_file(scratch.put("item.dat", lead + joined(lines)));
  }
  FileCheck check_file(const fs::path& path) { return checker->check(path, path.u8string()); }

  // Declared before the checker, so it is destroyed after it: the folders are still there while
  // the checker is torn down.
  ScratchCatalogue scratch;
  std::u16string work_folder;
  std::unique_ptr<FileChecker> checker;
};

TEST_F(FileCheckTest, APlainFileImportsAndSaysWhatItMakes) {
  const FileCheck check = check_lines([](Lines&) {});
  EXPECT_EQ(check.verdict, Verdict::imports);
  EXPECT_TRUE(check.findings.empty());
  EXPECT_TRUE(check.template_found);
  // The literal stands for two backslashes between folder and name. The path of a reused part,
  // tested further down, has one.
  EXPECT_EQ(to_utf8(check.new_part_path), to_utf8(work_folder + u"\\\\Zu_EJP-6_0102030405.prt"));
  EXPECT_EQ(check.instance_name, u"Zu_EJP-6_0102030405");
  ASSERT_EQ(check.expressions.size(), 2u);
  EXPECT_EQ(check.expressions[1].line, 10u);
  EXPECT_EQ(check.expressions[1].sent(), u"L=150");
  ASSERT_EQ(check.attributes.size(), 12u);
  EXPECT_EQ(check.attributes[1].title, u"Zu_ParaList_1");
  EXPECT_EQ(check.attributes[1].text, u"%Type=EJP;D=6;L=150;AddinType=0%");
  EXPECT_TRUE(check.attributes[2].integer);
  EXPECT_EQ(check.attributes[2].number, 1);
  EXPECT_TRUE(check.messages.empty());
}

// The verdict is what the file comes to first, the outcome what it comes to once an update prompt
// is past. They differ in the rows that ask: a file with another version number asks to update and
// can still import or end silently afterwards.
TEST_F(FileCheckTest, Verdicts) {
  const auto version = [](const char* number, const char* address) {
    return [=](Lines& lines) {
      lines[1] = number;
      lines[2] = address;
    };
  };
  const auto no_product_block = [](Lines& lines) { lines.resize(4); };
  const struct {
    const char* name;
    std::function<void(Lines&)> change;
    Verdict verdict;
    Verdict outcome;
    std::string reason;
    // 0 expects a prompt whose address is not opened, 1 a prompt whose address is. One number thus
    // covers both checks at the end of the loop.
    int address_opened;  // -1: no prompt
  } cases[] = {
      {"newer version", version("2.00.0001", "https://vendor.example/u"), Verdict::asks_to_update,
       Verdict::imports, "", 1},
      {"older version, an address that is not opened", version("1.0", "file:///c:/x.exe"),
       Verdict::asks_to_update, Verdict::imports, "", 0},
      {"no product block", no_product_block, Verdict::ends_silently, Verdict::ends_silently,
       "no product block", -1},
      {"asks, then ends",
       [&](Lines& lines) {
         // An empty version number brings the prompt too. The missing product block then ends the
         // run after it, so verdict and outcome differ in this row.
         version("", "")(lines);
         no_product_block(lines);
       },
       Verdict::asks_to_update, Verdict::ends_silently, "no product block", 0},
      {"eight parameter lines",
       [](Lines& lines) {
         lines.erase(lines.begin() + 8);
         lines.erase(lines.begin() + 8);
         lines.erase(lines.begin() + 8);
       },
       Verdict::ends_silently, Verdict::ends_silently,
       "8 parameter lines where at least 9 are needed", -1},
      {"template leaving the catalogue", [](Lines& lines) { lines[7] = "..\\PIN"; },
       Verdict::refused, Verdict::refused, "The template name leaves the catalogue folder: ..\\PIN",
       -1},
      {"missing template", [](Lines& lines) { lines[7] = "NOPE"; }, Verdict::refused,
       Verdict::refused,
       "The template could not be cloned, so no part was made. A file the clone may have written "
       "before it failed is left in the work part's folder.",
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileCheck check = check_lines(c.change);
    EXPECT_EQ(check.verdict, c.verdict);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(to_utf8(check.reason), c.reason);
    // The prompt has to be missing where -1 is expected, not merely present in the other rows.
    EXPECT_EQ(check.update.has_value(), c.address_opened >= 0);
    if (check.update) {
      EXPECT_EQ(check.update->address_opened, c.address_opened == 1);
    }
  }
}

TEST_F(FileCheckTest, FilesTheReaderRefuses) {
  const fs::path missing = scratch.catalogue() / "missing.dat";
  const FileCheck unreadable = check_file(missing);
  EXPECT_EQ(unreadable.verdict, Verdict::refused);
  EXPECT_THAT(to_utf8(unreadable.reason), ::testing::StartsWith("Cannot read the download file: "));

  const fs::path large = scratch.put("large.dat", joined(plain_download_lines()));
  // One byte past 64 MiB, the smallest size that is refused. Growing the file pads it with zero
  // bytes behind its real lines, so the beginning still reads as a download file.
  fs::resize_file(large, 64u * 1024u * 1024u + 1u);
  const FileCheck too_large = check_file(large);
  EXPECT_EQ(too_large.verdict, Verdict::refused);
  EXPECT_THAT(to_utf8(too_large.reason), ::testing::StartsWith("The download file is too large: "));
  // One byte less, exactly the limit, must be read. Just the refusal is ruled out here; what the
  // padding leads to is not looked at.
  fs::resize_file(large, 64u * 1024u * 1024u);
  EXPECT_NE(check_file(large).verdict, Verdict::refused) << "64 MiB are still read";
}

// Each change has to bring exactly one finding and still import. A check that starts to report
// twice, or a second check that reacts to the same line, fails here.
TEST_F(FileCheckTest, Warnings) {
  const std::string utf8_mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::function<void(Lines&)> change;
    std::string lead;
    std::size_t line;
    Kind kind;
    std::string text;  // a part of it
  } cases[] = {
      {"a character the code page lacks", [](Lines& l) { l[15] = "Pin \xE4\xB8\xAD"; }, utf8_mark,
       16, Kind::code_page, "the host receives \"Pin ?\""},
      {"a long line", [](Lines& l) { l[10] = std::string(300, 'x'); }, "", 11, Kind::long_line,
       "300 bytes"},
      {"a cut order code", [](Lines& l) { l[6] = "ABCDEFGHIJKLMNOP"; }, "", 7, Kind::order_code_cut,
       "\"ABCDEFGHIJKLMN\""},
      {"a character replaced in the file name", [](Lines& l) { l[6] = "A/B"; }, "", 7,
       Kind::file_name_character, "\"/\" by \"_\""},
      {"do= rewritten", [](Lines& l) { l[8] = "do=2"; }, "", 9, Kind::do_rewritten, "\"ddo=2\""},
      {"an expression the template lacks", [](Lines& l) { l[8] = "Q=2"; }, "", 9,
       Kind::unknown_expression, "no expression Q"},
      {"a formula the host refuses", [](Lines& l) { l[8] = "D=("; }, "", 9,
       Kind::expression_refused, "refuses"},
      {"an update that fails", [](Lines& l) { l[8] = "D=L*NOPE"; }, "", 9, Kind::update_fails,
       "Wrong Paramaters!"},
      {"a photo that is no web address", [](Lines& l) { l[14] = "ftp://vendor.example/p.png"; }, "",
       15, Kind::photo_address, "ftp://"},
      {"an empty tail field", [](Lines& l) { l[16] = ""; }, "", 17, Kind::empty_field, "Zu_Brand"},
      {"lines after the end marker",
       [](Lines& l) {
         l.insert(l.end(), {"x", "", "y"});
       },
       "", 21, Kind::after_end_marker, "2 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const, because the finding about the mark is taken out below.
    FileCheck check = check_lines(c.change, c.lead);
    EXPECT_EQ(check.verdict, Verdict::imports);
    if (!c.lead.empty()) {  // the mark's own note
      ASSERT_FALSE(check.findings.empty());
      EXPECT_EQ(check.findings[0].kind, Kind::utf8_mark);
      // Removed once checked, so that the count of exactly one finding holds for rows with and
      // without a mark.
      check.findings.erase(check.findings.begin());
    }
    // Stops the test on a wrong count, since the lines below read findings[0].
    ASSERT_EQ(check.findings.size(), 1u)
        << to_utf8(check.findings.empty() ? u"" : check.findings[0].text);
    EXPECT_EQ(check.findings[0].line, c.line);
    EXPECT_EQ(check.findings[0].kind, c.kind);
    EXPECT_THAT(to_utf8(check.findings[0].text), ::testing::HasSubstr(c.text));
  }
}

// The mistakes that make another part than the file says: each found at
// its line, with the severity of its kind.
TEST_F(FileCheckTest, MistakesThatMakeAWrongPart) {
  // Both helpers return a function that the loop calls to get the bytes of the file. They capture
  // by value, because the arguments are gone by the time it runs.
  const auto raw = [](std::string bytes) { return [bytes] { return bytes; }; };
  const auto lines = [](const std::function<void(Lines&)>& change) {
    return [change] {
      Lines l = plain_download_lines();
      change(l);
      return joined(l);
    };
  };
  std::string cr_only = joined(plain_download_lines());
  // Leaves no line feed in the file, so it reads as a single line. "Version_Start" has 13
  // characters, which puts the first CR at column 14, the column expected below.
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  // The catalogue's folders are listed once a run: all there before.
  scratch.put("pins/PIN.prt", kPinTemplate);
  // There for the whole table, but only the last row names it as its template.
  scratch.put("EMPTY.prt", "");
  const struct {
    const char* name;
    std::function<std::string()> bytes;
    Verdict verdict;
    std::size_t line;
    std::size_t column;  // 0: not looked at
    Kind kind;
    Severity severity;
    std::string text;  // a part of it
  } cases[] = {
      {"a missing tail line", lines([](Lines& l) { l.erase(l.begin() + 16); }), Verdict::imports,
       13, 0, Kind::tail_shifted, Severity::error,
       "ZU_TYPE would be \"1\", which is not the type code"},
      {"an address where the name belongs",
       lines([](Lines& l) { l[15] = "https://vendor.example/q.png"; }), Verdict::imports, 16, 0,
       Kind::tail_shifted, Severity::error, "Zu_PartName would be"},
      {"a set flag that is neither 0 nor 1", lines([](Lines& l) { l[12] = "EJP"; }),
       Verdict::imports, 13, 0, Kind::tail_shifted, Severity::error, "is not 0 or 1"},
      {"a parameter given twice", lines([](Lines& l) { l.insert(l.begin() + 10, "D=8"); }),
       Verdict::imports, 11, 0, Kind::parameter_twice, Severity::error,
       "D is given again (first on line 9): the later value wins, D=8"},
      {"a key the template lacks", lines([](Lines& l) { l[9] = "Ll=150"; }), Verdict::imports, 10,
       0, Kind::unknown_expression, Severity::error, "did you mean L? The part keeps L=100"},
      {"a key far from every name", lines([](Lines& l) { l[9] = "WIDTH=150"; }), Verdict::imports,
       10, 0, Kind::unknown_expression, Severity::error, "the template's expressions: D, L, ddo"},
      {"a misspelt block marker", lines([](Lines& l) { l[4] = "Quorinvozi_Start"; }),
       Verdict::ends_silently, 5, 1, Kind::near_miss_marker, Severity::error,
       "did you mean QuorinVozi_Start?"},
      {"a misspelt version marker", lines([](Lines& l) { l[0] = "Version_Strat"; }),
       Verdict::imports, 1, 1, Kind::near_miss_marker, Severity::error, "version check is skipped"},
      {"lines that end in CR alone", raw(cr_only), Verdict::ends_silently, 1, 14,
       Kind::cr_line_ends, Severity::error, "read as one line"},
      {"UTF-8 without a mark", lines([](Lines& l) {
         // C3 98 is one letter in UTF-8 but two characters in code page 1252, U+00C3 and U+02DC;
         // the expected text spells those two in UTF-8. The literal is split because a hex escape
         // takes in the hex digits after it, so the 6 would become part of it.
         l[15] =
             "Pin \xC3\x98"
             "6";
       }),
       Verdict::imports, 16, 5, Kind::utf8_without_mark, Severity::error,
       "\"Pin \xC3\x98"
       "6\" becomes \"Pin \xC3\x83\xCB\x9C"
       "6\""},
      {"a byte that is no character", lines([](Lines& l) { l[16] = "Vo\x81zi"; }), Verdict::imports,
       17, 3, Kind::control_character, Severity::error, "U+0081"},
      {"a mark that switches to UTF-8", raw("\xEF\xBB\xBF" + joined(plain_download_lines())),
       Verdict::imports, 1, 0, Kind::utf8_mark, Severity::note, "reads it as UTF-8"},
      {"an attribute value over 132 characters",
       lines([](Lines& l) { l[15] = std::string(133, 'x'); }), Verdict::imports, 16, 0,
       Kind::attribute_refused, Severity::error, "Zu_PartName"},
      {"a template name in another letter case", lines([](Lines& l) { l[7] = "pin"; }),
       Verdict::imports, 8, 0, Kind::template_letter_case, Severity::error, "\"PIN.prt\""},
      {"a template folder in another letter case", lines([](Lines& l) { l[7] = "Pins\\PIN"; }),
       Verdict::imports, 8, 0, Kind::template_letter_case, Severity::error,
       "the folder \"pins\", the name asks for \"Pins\""},
      // The last expression stands where a reserved line belongs.
      {"a reserved line missing", lines([](Lines& l) { l.erase(l.begin() + 11); }),
       Verdict::imports, 10, 0, Kind::reserved_expression, Severity::error,
       "\"L=150\" is read as a reserved line: the host is never sent it, the part keeps L=100"},
      {"the set flag missing", lines([](Lines& l) { l.erase(l.begin() + 12); }), Verdict::imports,
       10, 0, Kind::reserved_expression, Severity::error, "the part keeps L=100"},
      {"a zero byte in a value", lines([](Lines& l) { l[16] = std::string("Ac\0me", 5); }),
       Verdict::imports, 17, 3, Kind::zero_byte, Severity::error,
       "the import reads the line only up to it: \"Ac\": Zu_Brand becomes \"Ac\""},
      {"a zero byte in the order code", lines([](Lines& l) { l[6] = std::string("EJP\0-6", 6); }),
       Verdict::imports, 7, 4, Kind::zero_byte, Severity::error,
       "\"EJP\": Zu_Order becomes \"EJP\""},
      {"an empty order code", lines([](Lines& l) { l[6] = ""; }), Verdict::imports, 7, 0,
       Kind::empty_order_code, Severity::error, "the part is named \"Zu__0102030405\""},
      {"a byte-order mark inside the file", lines([](Lines& l) { l[15] = "\xEF\xBB\xBFPin"; }),
       Verdict::imports, 16, 1, Kind::mark_inside, Severity::error,
       "the host receives \"\xC3\xAF\xC2\xBB\xC2\xBFPin\""},
      {"GBK bytes read in 1252", lines([](Lines& l) { l[15] = "Pin \xD6\xD0"; }), Verdict::imports,
       16, 5, Kind::other_code_page, Severity::error,
       "\"Pin \xC3\x96\xC3\x90\"; in code page 936 the bytes are \"Pin \xE4\xB8\xAD\""},
      {"an empty template file", lines([](Lines& l) { l[7] = "EMPTY"; }), Verdict::refused, 0, 0,
       Kind::does_not_import, Severity::error, "The template could not be cloned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileCheck check = check_file(scratch.put("item.dat", c.bytes()));
    EXPECT_EQ(check.verdict, c.verdict) << to_utf8(check.reason);
    // Takes the first finding of the expected kind. Other kinds may stand beside it, unlike in the
    // Warnings test, since one mistake here can have several effects.
    const auto found = std::find_if(check.findings.begin(), check.findings.end(),
                                    [&](const Finding& f) { return f.kind == c.kind; });
    if (found == check.findings.end()) {
      // Recorded without leaving the test, so the remaining rows still run. The continue is needed
      // because found points at no finding here.
      ADD_FAILURE() << "no " << c.kind << " finding";
      continue;
    }
    EXPECT_EQ(found->line, c.line);
    if (c.column != 0) {
      EXPECT_EQ(found->column, c.column);
    }
    EXPECT_EQ(found->severity(), c.severity);
    EXPECT_THAT(to_utf8(found->text), ::testing::HasSubstr(c.text));
    // A mark inside the file is no file without the mark.
    for (const Finding& finding : c.kind == Kind::mark_inside ? check.findings : Findings()) {
      // For the other kinds the loop goes over an empty list, so this is checked only in the row
      // with a mark inside the file.
      EXPECT_THAT(to_utf8(finding.text), Not(::testing::HasSubstr("begin the file with the mark")));
    }
  }
  // Two letters of 1252 in a row inside a word are no GBK.
  const FileCheck german = check_lines([](Lines& l) {
    // F6 and DF are two letters of code page 1252 side by side. The literal is split after DF
    // because the e that follows is a hex digit too and would join the escape.
    l[15] =
        "Auswerfer Gr\xF6\xDF"
        "e 6";
  });
  // The message is built only when the check fails, that is when there is a finding, so
  // findings[0] exists whenever it is read.
  EXPECT_TRUE(german.findings.empty()) << to_utf8(german.findings[0].text);
  // At 132 characters NX takes the value.
  const FileCheck longest = check_lines([](Lines& l) { l[15] = std::string(132, 'x'); });
  // The counterpart of the row with 133 characters above: together they fix the limit from both
  // sides.
  EXPECT_TRUE(longest.findings.empty()) << to_utf8(longest.findings[0].text);
}

// A file that gives one parameter again and again: the first hundred
// repeats are told, alike, so once with their count and first lines; the
// rest counted in one finding; a key the template lacks far down the file
// is still found at its line.
TEST_F(FileCheckTest, ManyRepeatsAreToldOnceEachUpToAHundred) {
  const FileCheck check = check_lines([](Lines& l) {
    l.insert(l.begin() + 9, 1500, "D=7");
    l.insert(l.begin() + 1509, "Ll=150");
  });
  EXPECT_EQ(check.verdict, Verdict::imports);
  // One D=6, 1500 times D=7, the Ll=150 and the L=150 make 1503: repeated and unknown parameters
  // are kept in the list, not dropped.
  EXPECT_EQ(check.expressions.size(), 1503u);
  std::vector<Finding> repeats;
  std::copy_if(check.findings.begin(), check.findings.end(), std::back_inserter(repeats),
               [](const Finding& f) { return f.kind == Kind::parameter_twice; });
  ASSERT_EQ(repeats.size(), 2u);
  EXPECT_EQ(repeats[0].line, 10u);
  EXPECT_EQ(repeats[0].count, 100u);
  EXPECT_EQ(repeats[0].lines, (std::vector<std::size_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(to_utf8(repeats[0].reported_text()),
            "D is given again (first on line 9): the later value wins, D=7 (on 100 lines: 10, 11, "
            "12, 13, 14 ...)");
  // The first repeat past the hundred: 10 + 100. The remaining 1500 - 100 = 1400 are counted in
  // this one finding instead of being told one by one.
  EXPECT_EQ(repeats[1].line, 110u);
  const std::u16string counted = repeats[1].text;
  EXPECT_EQ(to_utf8(counted),
            "1400 more parameters are given again from this line on: the later value of each "
            "wins");
  const auto unknown =
      std::find_if(check.findings.begin(), check.findings.end(),
                   [](const Finding& f) { return f.kind == Kind::unknown_expression; });
  ASSERT_NE(unknown, check.findings.end());
  // Shows that the cap on repeats does not end the search for other mistakes further down the
  // file.
  EXPECT_EQ(unknown->line, 1510u);
  EXPECT_THAT(to_utf8(unknown->text), ::testing::HasSubstr("did you mean L?"));
}

TEST_F(FileCheckTest, WhyAFileEndsSilently) {
  // The reason names the suspected cause where one is found: a marker that is nearly right, or
  // lines that end in CR alone. The file cut to four lines gives no such hint, so its reason stays
  // short.
  const FileCheck misspelt = check_lines([](Lines& l) { l[4] = "QuorinVozi_Strat"; });
  EXPECT_EQ(to_utf8(misspelt.reason),
            "no product block: line 5 is nearly the marker QuorinVozi_Start");
  std::string cr_only = joined(plain_download_lines());
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  EXPECT_EQ(to_utf8(check_file(scratch.put("item.dat", cr_only)).reason),
            "no product block: the lines end in CR alone, so the file is read as one line");
  const FileCheck none = check_lines([](Lines& l) { l.resize(4); });
  EXPECT_EQ(to_utf8(none.reason), "no product block");
  ASSERT_FALSE(none.findings.empty());
  // The finding that nothing is imported comes after the others, as an error, so the findings
  // themselves tell that the file makes no part.
  EXPECT_EQ(none.findings.back().kind, Kind::does_not_import);
  EXPECT_EQ(none.findings.back().severity(), Severity::error);
}

TEST_F(FileCheckTest, WhatTheHostReceives) {
  // Sent in the code page: the edit and the attributes as the host gets them.
  const FileCheck check = check_lines(
      [](Lines& l) {
        // With the mark before it the file is read as UTF-8. E4 B8 AD is U+4E2D, which code page
        // 1252 lacks, so it is sent as a question mark.
        l[8] = "do=\xE4\xB8\xAD";
        // C3 A9 is U+00E9, which code page 1252 has, so this one arrives unchanged.
        l[15] = "Pin \xC3\xA9";
      },
      "\xEF\xBB\xBF");
  ASSERT_EQ(check.expressions.size(), 2u);
  EXPECT_EQ(check.expressions[0].text, u"do=\u4E2D");
  // text is the line as read; sent() is what goes to the host, with do renamed to ddo and the
  // characters converted.
  EXPECT_EQ(check.expressions[0].sent(), u"ddo=?");
  EXPECT_EQ(check.attributes[4].title, u"Zu_PartName");
  EXPECT_EQ(check.attributes[4].text, u"Pin \u00E9");
  EXPECT_EQ(check.messages, std::vector<Received>{}) << "ddo=? is refused, the update succeeds";
}

TEST_F(FileCheckTest, ATemplateTheStandInCannotRead) {
  scratch.put("PIN.prt", "not a part file");
  const FileCheck check = check_lines([](Lines&) {});
  EXPECT_EQ(check.verdict, Verdict::imports);
  ASSERT_EQ(check.findings.size(), 1u);
  EXPECT_EQ(check.findings[0].kind, Kind::template_not_read);
  EXPECT_EQ(check.findings[0].line, 8u);
  EXPECT_THAT(to_utf8(check.findings[0].text),
              ::testing::StartsWith("expressions not checked: not a part file the stand-in reads"));
  // The rest as if the clone had worked: the names, the edits sent, the
  // attributes, the save; and the catalogue as it was.
  EXPECT_EQ(check.instance_name, u"Zu_EJP-6_0102030405");
  ASSERT_EQ(check.expressions.size(), 2u);
  EXPECT_EQ(check.expressions[0].sent(), u"D=6");
  EXPECT_EQ(check.attributes.size(), 12u);
  EXPECT_TRUE(check.messages.empty());
  // Reads the template back from the real catalogue, to show that the check did not write to it.
  std::ifstream kept(scratch.catalogue() / "PIN.prt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a part file");
  // The part that would be saved must not turn up in the real work folder either.
  EXPECT_TRUE(fs::is_empty(scratch.work()));
}

TEST_F(FileCheckTest, AnAssemblyTemplateAndATakenName) {
  // The template now names a component whose file is not in the catalogue yet.
  scratch.put("PIN.prt", R"({"components": [{"part": "head.prt"}]})");
  // The host's clone finds no component: no part is made.
  EXPECT_EQ(check_lines([](Lines&) {}).verdict, Verdict::refused);

  // With the component's file in place the same download file imports.
  scratch.put("head.prt", "{}");
  const FileCheck first = check_lines([](Lines&) {});
  ASSERT_EQ(first.verdict, Verdict::imports) << to_utf8(first.reason);
  // Added at the end of the attributes for a template with components.
  EXPECT_EQ(first.attributes.back().title, u"Zu_isAssem");
  EXPECT_EQ(first.attributes.back().text, u"1");

  // A part already saved under the name: the next free one is taken.
  std::ofstream(scratch.work() / "Zu_EJP-6_0102030405.prt") << "{}";
  // The time is fixed, so the name would be the same again; the file in the work folder makes the
  // import append _2.
  EXPECT_EQ(check_lines([](Lines&) {}).instance_name, u"Zu_EJP-6_0102030405_2");
}

// What one check's import made is gone before the next, and the next sees
// the real work folder as it stands then, whoever wrote into it meanwhile.
TEST_F(FileCheckTest, EachCheckSeesTheWorkFolderAsItStands) {
  for (int k = 0; k < 3; ++k) {
    // The same name three times running: had a part of an earlier check been left behind, the
    // second round would get the suffix _2.
    EXPECT_EQ(check_lines([](Lines&) {}).instance_name, u"Zu_EJP-6_0102030405");
  }
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // next check looks at the folder.
  std::ofstream(scratch.work() / "Zu_EJP-6_0102030405.prt") << "{}";
  EXPECT_EQ(check_lines([](Lines&) {}).instance_name, u"Zu_EJP-6_0102030405_2");
  fs::remove(scratch.work() / "Zu_EJP-6_0102030405.prt");
  // Once the file is removed the plain name is free again, so the checker does not hold on to what
  // it saw in the folder before.
  EXPECT_EQ(check_lines([](Lines&) {}).instance_name, u"Zu_EJP-6_0102030405");
  EXPECT_TRUE(fs::is_empty(scratch.work()));
}

}  // namespace
}  // namespace morvex::checker::testing

namespace morvex::checker::testing {
namespace {

// A part that an earlier import made in the work folder, for the order code
// and parameter list of the plain file, or others.
std::string imported_part(const std::string& order, const std::string& list) {
  // The raw strings are closed and opened again around the two values. Nothing is escaped, so
  // order and list must not contain a quote or a backslash.
  return R"({"expressions": [], "components": [], "attributes": [
    {"title": "Zu_Order", "type": "text", "value": ")" +
         order + R"("},
    {"title": "Zu_ParaList_1", "type": "text", "value": ")" +
         list + R"("},
    {"title": "Zu_ParaListNum", "type": "integer", "value": 1}]})";
}

// A part is reused only when both its order code and its parameter list match the download file.
// The other parts written here each miss on one of them, or cannot be read at all.
TEST_F(FileCheckTest, AFileWhoseItemIsInTheWorkFoldersAssemblyReusesItsPart) {
  // The exact list the plain file leads to, as the first test expects it. A difference in one
  // value is enough to lose the match.
  const std::string plain_list = "%Type=EJP;D=6;L=150;AddinType=0%";
  scratch.write("work/Zu_EJP-6_0101000000.prt", imported_part("EJP-6", plain_list));
  // Not the same item: another order code, other parameters, a file no
  // import made under a part's name.
  scratch.write("work/Zu_EJP-7_0101000000.prt", imported_part("EJP-7", plain_list));
  // The right order code with another D, so the order code alone must not decide.
  scratch.write("work/Zu_EJP-6_0101000001.prt", imported_part("EJP-6", "%Type=EJP;D=8%"));
  scratch.write("work/notes.prt", "not a part");

  const FileCheck same = check_lines([](Lines&) {});
  EXPECT_EQ(same.verdict, Verdict::reuses);
  EXPECT_EQ(to_utf8(same.reused_part), to_utf8(work_folder + u"\\Zu_EJP-6_0101000000.prt"));
  EXPECT_FALSE(same.named) << "no part is made, so no new names";
  EXPECT_TRUE(same.attributes.empty());
  // The text report has the file, the verdict and the path of the reused part on its first line.
  EXPECT_THAT(file_report(Format::text, same, false),
              ::testing::StartsWith(same.file + ": reuses " + to_utf8(work_folder) +
                                    "\\Zu_EJP-6_0101000000.prt\n"));
  const std::string json = file_report(Format::json, same, false);
  EXPECT_THAT(json, ::testing::HasSubstr("\"verdict\":\"reuses\""));
  // The path holds backslashes, which JSON writes doubled; dump() gives the expected value with
  // its quotes and escapes.
  EXPECT_THAT(
      json, ::testing::HasSubstr("\"reuses\":" + nlohmann::json(to_utf8(same.reused_part)).dump()));
  // Reusing a part is a good end, so the error for files that make no part must not be among the
  // findings.
  EXPECT_TRUE(std::none_of(same.findings.begin(), same.findings.end(),
                           [](const Finding& f) { return f.kind == Kind::does_not_import; }));

  // The order code stays EJP-6, but the list now says L=160 and matches none of the parts, so a
  // new one is made.
  const FileCheck other = check_lines([](Lines& lines) { lines[9] = "L=160"; });
  EXPECT_EQ(other.verdict, Verdict::imports);
  EXPECT_TRUE(other.reused_part.empty());
  // The folder's real files are read, never written.
  EXPECT_EQ(scratch.read("work/Zu_EJP-6_0101000000.prt"), imported_part("EJP-6", plain_list));
}

// The part an earlier import made, as the import's own attribute stage
// writes it: the checker finds it by what that stage writes, whatever the
// titles.
TEST_F(FileCheckTest, APartTheAttributeStageWroteIsTheItemsPart) {
  const fs::path part = scratch.work() / "Zu_EJP-6_0101000000.prt";
  // The file has to exist before it can be opened as the work part; the attributes are added to it
  // below.
  scratch.write("work/Zu_EJP-6_0101000000.prt", standin::assembly_file_text(part.u8string(), {}));
  {
    standin::reset();
    ASSERT_FALSE(standin::open_work_part(part.u8string()));
    std::unique_ptr<Platform> platform = make_platform_for_code_page(1252);
    const NxOpenCalls calls = linked_nx_open_calls();
    const std::unique_ptr<Host> host = make_nx_open_host(calls, *platform);
    ASSERT_EQ(host->initialize(), 0);
    TailFields tail;
    // The other tail fields stay empty. The part is still recognised below, so the match does not
    // rest on them.
    tail.isset = u"1";
    EXPECT_TRUE(write_catalogue_attributes(*host, host->ask_work_part(), u"EJP-6",
                                           u"%Type=EJP;D=6;L=150;AddinType=0%", tail)
                    .empty());
    // The attributes are so far only in the open part. Saving puts them into the file the checker
    // reads, and has to come before terminate and reset.
    ASSERT_FALSE(standin::save_work_part());
    host->terminate();
    standin::reset();
  }
  // The plain file has the order code and the parameter list just written, so the part has to be
  // found by them.
  const FileCheck same = check_lines([](Lines&) {});
  EXPECT_EQ(same.verdict, Verdict::reuses);
  EXPECT_EQ(to_utf8(same.reused_part), to_utf8(work_folder + u"\\Zu_EJP-6_0101000000.prt"));
}

}  // namespace
}  // namespace morvex::checker::testing
