// The checker's formats as a vendor's CI reads them: gcc lines, workflow
// commands, the JSON schema, the SARIF log; outside text escaped; colours,
// the progress line, standard input; the catalogue as a whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker_fixture.h"
#include "finding_kinds.h"
#include "run_checker.h"

namespace morvex::checker::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::ordered_json;

// A file below a folder as the checker shows it.
std::string below(const std::string& folder, const std::string& name) {
  return (fs::u8path(folder) / name).u8string();
}

// A path as a workflow command's property holds it.
std::string as_property(std::string text) {
  for (std::size_t at = 0; (at = text.find(':', at)) != std::string::npos; at += 3) {
    text.replace(at, 1, "%3A");
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class OutputFormatsTest : public ::testing::Test {
 protected:
  OutputFormatsTest() {
    std::vector<std::string> lines = plain_download_lines();
    lines[8] = "Q=2";                   // line 9: an error
    lines[16] = "";                     // line 17: a warning
    lines[6] = "EJP-\x1b[31mred-0123";  // line 7: an escape sequence in the order code
    folder = scratch.put("cat/a.dat", joined(lines)).parent_path().u8string();
    scratch.put("cat/b.dat", "Version_Start\n");  // ends silently
    scratch.put("cat/PIN.prt", kPinTemplate);
  }
  CheckerRun run(const std::string& format) {
    return run_program({"--format", format, "--at", "2026-01-02 03:04:05", folder});
  }
  ScratchCatalogue scratch;
  std::string folder;
};

// Every line has the path, line and column a compiler's have, which vim's
// errorformat and GitHub's gcc problem matcher need to take a line at all:
// a finding with no column is at the line's first, one about the whole file
// at its first line.
TEST_F(OutputFormatsTest, GccLines) {
  const CheckerRun result = run("gcc");
  EXPECT_EQ(result.status, kSomeDoNotImport);
  const std::regex shape(
      R"(^.+:[1-9][0-9]*:[1-9][0-9]*: (error|warning|note): .+ \[[a-z0-9-]+\]$)");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
  EXPECT_THAT(result.out, HasSubstr(below(folder, "a.dat") + ":9:1: error: the template has no "
                                                             "such expression (no expression Q)"));
  EXPECT_THAT(result.out, HasSubstr(below(folder, "a.dat") + ":17:1: warning: the field written "
                                                             "as Zu_Brand is empty [empty-field]"));
  EXPECT_THAT(result.out,
              HasSubstr(below(folder, "b.dat") + ":1:1: error: the import ends silently"));
}

TEST_F(OutputFormatsTest, GitHubWorkflowCommands) {
  const CheckerRun result = run("github");
  for (const std::string& line : lines_of(result.out)) {
    EXPECT_TRUE(std::regex_match(
        line,
        std::regex(
            R"(^::(error|warning|notice) file=[^,]+(,line=[0-9]+)?(,col=[0-9]+)?,title=[a-z0-9-]+::.+$)")))
        << line;
  }
  EXPECT_THAT(result.out, HasSubstr("::error file=" + as_property(below(folder, "a.dat")) +
                                    ",line=9,title=unknown-expression::"));
  EXPECT_THAT(result.out, HasSubstr("::notice file=" + as_property(below(folder, "a.dat")) +
                                    ",line=7,title=order-code-cut::"));
}

// Every object has the same keys whatever its verdict; findings carry
// their severity; the summary comes last.
TEST_F(OutputFormatsTest, JsonHeldToItsSchema) {
  const std::vector<std::string> lines = lines_of(run("json").out);
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::string> keys = {
      "schema",        "file",           "download_path", "verdict",         "outcome",
      "reason",        "message",        "reuses",        "update",          "after_later",
      "type_code",     "order_code",     "template_name", "template_path",   "template_found",
      "new_part_path", "part_file_name", "instance_name", "folders_created", "expressions",
      "attributes",    "messages",       "findings"};
  for (std::size_t i = 0; i < 2; ++i) {
    const Json object = Json::parse(lines[i]);
    std::vector<std::string> seen;
    for (const auto& item : object.items()) seen.push_back(item.key());
    EXPECT_EQ(seen, keys) << lines[i];
    EXPECT_EQ(object["schema"], 2);
    for (const Json& finding : object["findings"]) {
      EXPECT_EQ(finding.size(), 5u);
      EXPECT_TRUE(finding["line"].is_number() || finding["line"].is_null());
      EXPECT_TRUE(finding["column"].is_number() || finding["column"].is_null());
      EXPECT_EQ(
          finding["severity"],
          severity_name(finding_kind(*kind_of_id(finding["kind"].get<std::string>())).severity));
    }
  }
  const Json imports = Json::parse(lines[0]);
  EXPECT_EQ(imports["verdict"], "imports");
  EXPECT_EQ(imports["order_code"], "EJP-\x1b[31mred-0123")
      << "JSON escapes control characters itself";
  const Json silent = Json::parse(lines[1]);
  EXPECT_EQ(silent["verdict"], "ends-silently");
  for (const char* absent : {"message", "update", "order_code", "template_path", "expressions"}) {
    EXPECT_TRUE(silent[absent].is_null()) << absent;
  }
  const Json summary = Json::parse(lines[2]);
  EXPECT_EQ(summary["schema"], 2);
  EXPECT_EQ(summary["summary"]["files"], 2);
  EXPECT_EQ(summary["summary"]["verdicts"]["ends-silently"], 1);
  EXPECT_EQ(summary["summary"]["severities"]["error"], 3);
  EXPECT_EQ(summary["summary"]["kinds"]["unknown-expression"], 1);
  EXPECT_EQ(summary["summary"]["templates"]["PIN"]["files"], 1);
}

// The structure SARIF 2.1.0 asks of a log: version and schema, runs with
// their tool's driver and rules, results with a rule, a level, a message
// and a location with a region.
TEST_F(OutputFormatsTest, SarifLog) {
  const CheckerRun result = run("sarif");
  EXPECT_EQ(result.status, kSomeDoNotImport);
  const Json log = Json::parse(result.out);
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_THAT(log["$schema"].get<std::string>(), HasSubstr("sarif-2.1.0"));
  ASSERT_TRUE(log["runs"].is_array());
  ASSERT_EQ(log["runs"].size(), 1u);
  const Json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "morvex-check");
  const Json& rules = run["tool"]["driver"]["rules"];
  ASSERT_EQ(rules.size(), finding_kinds().size());
  std::set<std::string> rule_ids;
  for (const Json& rule : rules) {
    rule_ids.insert(rule["id"].get<std::string>());
    EXPECT_FALSE(rule["shortDescription"]["text"].get<std::string>().empty());
    EXPECT_THAT(rule["defaultConfiguration"]["level"].get<std::string>(),
                ::testing::AnyOf("error", "warning", "note"));
  }
  ASSERT_TRUE(run["results"].is_array());
  std::set<std::string> results;
  for (const Json& r : run["results"]) {
    const std::string id = r["ruleId"];
    EXPECT_EQ(rule_ids.count(id), 1u) << id;
    EXPECT_EQ(rules[r["ruleIndex"].get<std::size_t>()]["id"], id);
    EXPECT_THAT(r["level"].get<std::string>(), ::testing::AnyOf("error", "warning", "note"));
    EXPECT_FALSE(r["message"]["text"].get<std::string>().empty());
    ASSERT_EQ(r["locations"].size(), 1u);
    const Json& physical = r["locations"][0]["physicalLocation"];
    const std::string uri = physical["artifactLocation"]["uri"];
    EXPECT_THAT(uri, ::testing::EndsWith(".dat"));
    EXPECT_EQ(uri.find_first_of(" \\"), std::string::npos) << uri;
    if (physical.contains("region")) {
      EXPECT_GE(physical["region"]["startLine"].get<int>(), 1);
      results.insert(id + ":" + std::to_string(physical["region"]["startLine"].get<int>()));
    } else {
      results.insert(id);
    }
  }
  EXPECT_EQ(results, (std::set<std::string>{"unknown-expression:9", "empty-field:17",
                                            "order-code-cut:7", "file-name-character:7",
                                            "control-character:7", "does-not-import"}));
}

// The log is written as its JSON printed with two spaces a level, whether
// no file, one or several have results, and one of them none.
TEST(OutputFormatsOfSarif, TheLogIsItsJsonIndentedByTwo) {
  ScratchCatalogue scratch;
  std::vector<std::string> warned = plain_download_lines();
  warned[16] = "";  // line 17: a warning
  scratch.put("clean/a.dat", joined(plain_download_lines()));
  scratch.put("some/a.dat", joined(plain_download_lines()));
  scratch.put("some/b.dat", joined(warned));
  scratch.put("some/c.dat", "Version_Start\n");  // ends silently
  scratch.put("some/PIN.prt", kPinTemplate);
  scratch.put("clean/PIN.prt", kPinTemplate);
  for (const fs::path& folder : {scratch.catalogue() / "clean", scratch.catalogue() / "some"}) {
    SCOPED_TRACE(folder.u8string());
    const std::string out = run_program({"--format", "sarif", folder.u8string()}).out;
    const Json log = Json::parse(out);
    EXPECT_EQ(out, log.dump(2) + "\n");
    EXPECT_EQ(log["runs"][0]["results"].empty(), folder.filename() == "clean");
  }
}

// Outside text reaches a terminal with its control characters escaped,
// in every format but JSON (which escapes them itself).
TEST_F(OutputFormatsTest, ControlCharactersEscaped) {
  for (const char* format : {"text", "gcc", "github"}) {
    SCOPED_TRACE(format);
    const CheckerRun result = run(format);
    EXPECT_THAT(result.out, Not(HasSubstr("\x1b")));
    EXPECT_THAT(result.out, HasSubstr("replaces \"\\x1b\" by \"_\""));
  }
  EXPECT_THAT(run("text").out, HasSubstr("order code    EJP-\\x1b[31mred-0123\n"));
  EXPECT_THAT(run("sarif").out, Not(HasSubstr("\x1b")));

  // A byte 1252 does not define becomes a C1 control, which JSON would
  // leave raw.
  std::vector<std::string> lines = plain_download_lines();
  lines[16] = "Vo\x81zi";
  scratch.put("c1/PIN.prt", kPinTemplate);
  const std::string file = scratch.put("c1/a.dat", joined(lines)).u8string();
  const struct {
    const char* format;
    const char* shown;
  } cases[] = {{"json", "\"Vo\\u0081zi\""},
               {"sarif", "U+0081"},
               {"text", "Zu_Brand = Vo\\x81zi\n"},
               {"gcc", "U+0081"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string out = run_program({"--format", c.format, file}).out;
    EXPECT_THAT(out, Not(HasSubstr("\xC2\x81")));
    EXPECT_THAT(out, HasSubstr(c.shown));
  }
  const Json object = Json::parse(lines_of(run_program({"--json", file}).out).at(0));
  EXPECT_EQ(object["attributes"][5]["value"], "Vo\u0081zi");
}

TEST_F(OutputFormatsTest, ColoursOnlyWhenAsked) {
  const auto coloured = [&](std::vector<std::string> arguments) {
    arguments.push_back(folder);
    return run_program(arguments).out.find("\x1b[1;31merror\x1b[0m") != std::string::npos;
  };
  EXPECT_TRUE(coloured({"--color", "always"}));
  EXPECT_TRUE(coloured({"--color", "always", "--format", "gcc"}));
  EXPECT_FALSE(coloured({"--color", "always", "--format", "github"}));
  EXPECT_FALSE(coloured({}));  // auto, and standard output is no terminal
  EXPECT_FALSE(coloured({"--color", "never"}));
}

// With both streams one terminal, no result is written behind the
// progress line: it is cleared first.
TEST_F(OutputFormatsTest, ProgressClearedBeforeEachResult) {
  for (int i = 0; i <= static_cast<int>(kFilesBeforeProgress); ++i) {
    scratch.put("many/" + std::to_string(i) + ".dat", "Version_Start\n");
  }
  const std::string many = (scratch.catalogue() / "many").u8string();
  const CheckerRun result = run_program({"--format", "gcc", many}, true, "", true);
  EXPECT_THAT(result.err, HasSubstr("files checked"));
  std::size_t at = 0;
  std::size_t shown = 0;
  while ((at = result.err.find("files checked", at)) != std::string::npos) {
    at += std::string("files checked").size();
    ++shown;
    EXPECT_EQ(result.err.substr(at, 62), "\r" + std::string(60, ' ') + "\r");
  }
  EXPECT_GE(shown, 2u);
}

TEST_F(OutputFormatsTest, StandardInput) {
  const fs::path before = fs::current_path();
  fs::current_path(scratch.catalogue() / "cat");
  const CheckerRun result =
      run_program({"--format", "json", "-"}, false, joined(plain_download_lines()));
  fs::current_path(before);
  EXPECT_EQ(result.status, kAllImport) << result.out << result.err;
  const Json object = Json::parse(lines_of(result.out).at(0));
  EXPECT_EQ(object["file"], "<stdin>");
  EXPECT_EQ(object["verdict"], "imports");
  EXPECT_EQ(object["template_found"], true);
}

TEST_F(OutputFormatsTest, TheCatalogueAsAWhole) {
  std::vector<std::string> lines = plain_download_lines();
  lines[6] = "EJP-0123456789-A";
  scratch.put("whole/a.dat", joined(lines));
  lines[6] = "EJP-0123456789-B";  // the same 14 characters
  scratch.put("whole/b.dat", joined(lines));
  scratch.put("whole/PIN.prt", kPinTemplate);
  scratch.put("whole/UNUSED.prt", kPinTemplate);
  scratch.put("whole/SET.prt", R"({"components": [{"part": "HEAD.prt"}]})");
  scratch.put("whole/HEAD.prt", "{}");
  lines[6] = "SET-1";
  lines[7] = "SET";
  scratch.put("whole/c.dat", joined(lines));
  // One part name on Windows, which tells no letter case apart in names.
  lines[6] = "Pin-1";
  lines[7] = "PIN";
  scratch.put("whole/d.dat", joined(lines));
  lines[6] = "PIN-1";
  scratch.put("whole/e.dat", joined(lines));
  const std::string whole = (scratch.catalogue() / "whole").u8string();
  const CheckerRun result = run_program({"--format", "gcc", whole});
  EXPECT_THAT(result.out, HasSubstr(below(whole, "e.dat") +
                                    ":7:1: warning: the order code \"PIN-1\" gives the part "
                                    "name \"PIN-1\", which Windows does not tell from \"Pin-1\" "
                                    "of " +
                                    below(whole, "d.dat")));
  EXPECT_THAT(result.out, HasSubstr(below(whole, "b.dat") +
                                    ":7:1: warning: the order code \"EJP-0123456789-B\" "
                                    "gives the part name \"EJP-0123456789\" as "
                                    "\"EJP-0123456789-A\" of " +
                                    below(whole, "a.dat") + " does"));
  EXPECT_THAT(result.out, HasSubstr(below(whole, "UNUSED.prt") +
                                    ":1:1: note: no download file uses this part"));
  EXPECT_THAT(result.out, Not(HasSubstr("HEAD.prt: note")));  // a component of a used template
  EXPECT_THAT(result.out, Not(HasSubstr("PIN.prt: note")));
  // Named one by one, files make no catalogue of unused templates.
  const CheckerRun files =
      run_program({"--format", "gcc", below(whole, "a.dat"), below(whole, "b.dat")});
  EXPECT_THAT(files.out, Not(HasSubstr("template-unused")));
  EXPECT_THAT(files.out, HasSubstr("order-code-collision"));
}

}  // namespace
}  // namespace morvex::checker::testing

namespace morvex::checker::testing {
namespace {

// A finding on many lines alike is told once in every format, with how many
// lines and the first of them: a file of many empty expression lines gets
// one finding, not one a line; and no report grows with such lines: the
// expressions sent alike and the parameter list's chunks alike are each
// told once with their count, in json so that they can be counted out.
TEST(OutputFormatsOfRepeats, AFindingOnManyLinesIsToldOnce) {
  ScratchCatalogue scratch;
  std::vector<std::string> lines = plain_download_lines();
  lines.insert(lines.begin() + 8, 30000, "");  // lines 9 to 30008, each refused
  const std::string file = scratch.put("many.dat", joined(lines)).u8string();
  scratch.put("PIN.prt", kPinTemplate);
  const std::string told =
      "the host refuses the edit: not of the form name=formula (on 30000 "
      "lines: 9, 10, 11, 12, 13 ...)";
  const auto run = [&](const std::string& format) {
    return run_program({"--format", format, "--at", "2026-01-02 03:04:05", file}).out;
  };
  const auto count_of = [](const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) {
      ++count;
    }
    return count;
  };
  for (const std::string format : {"text", "gcc", "github", "json", "sarif"}) {
    SCOPED_TRACE(format);
    const std::string out = run(format);
    EXPECT_EQ(count_of(out, "not of the form"), 1u);
    EXPECT_EQ(count_of(out, told), 1u);
    EXPECT_LT(out.size(), 20000u);
  }
  const std::string text = run("text");
  EXPECT_THAT(text, HasSubstr("  expressions   \n                (29999 more sent alike, to "
                              "line 30008)\n                D=6\n"));
  // std::regex, since GoogleTest's own expressions on Windows know no brackets.
  EXPECT_TRUE(std::regex_search(
      text, std::regex("\n {16}\\(4[0-9]{2} more alike, to Zu_ParaList_4[0-9]{2}\\)\n")))
      << text;
  const Json object = Json::parse(lines_of(run("json")).at(0));
  const Json& finding = object["findings"].at(0);
  EXPECT_EQ(finding["count"], 30000);
  EXPECT_EQ(finding["lines"], Json::array({9, 10, 11, 12, 13}));
  // Counted out, the elements are what the host was sent, one by one.
  std::vector<Json> sent;
  for (const Json& expression : object["expressions"]) {
    const int count = expression.value("count", 1);
    if (count > 1) {
      EXPECT_EQ(expression["last_line"], expression["line"].get<int>() + count - 1);
    }
    sent.insert(sent.end(), static_cast<std::size_t>(count), expression["sent"]);
  }
  std::vector<Json> expected(30000, "");
  expected.push_back("D=6");
  expected.push_back("L=150");
  EXPECT_EQ(sent, expected);
  std::vector<std::string> titles;
  for (const Json& attribute : object["attributes"]) {
    const std::string title = attribute["title"];
    titles.push_back(title);
    const int count = attribute.value("count", 1);
    if (count == 1) continue;
    const std::string stem = "Zu_ParaList_";
    ASSERT_EQ(title.rfind(stem, 0), 0u) << title;
    const int from = std::stoi(title.substr(stem.size()));
    EXPECT_EQ(attribute["last_title"], stem + std::to_string(from + count - 1));
    for (int k = from + 1; k < from + count; ++k) titles.push_back(stem + std::to_string(k));
  }
  const auto number = std::find(titles.begin(), titles.end(), "Zu_ParaListNum");
  ASSERT_NE(number, titles.end());
  const auto chunks = static_cast<std::size_t>(number - titles.begin()) - 1;  // after Zu_Order
  EXPECT_GT(chunks, 400u);
  for (std::size_t k = 1; k <= chunks; ++k) {
    EXPECT_EQ(titles[k], "Zu_ParaList_" + std::to_string(k));
  }
  const Json log = Json::parse(run("sarif"));
  EXPECT_EQ(log["runs"][0]["results"][0]["occurrenceCount"], 30000);
}

}  // namespace
}  // namespace morvex::checker::testing
