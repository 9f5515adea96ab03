// What morvex-check says an import of a download file makes is what a whole
// import of that file on the stand-in host makes: the same verdict, the
// same file and instance name, the same expressions and attributes as the
// host receives them, the same messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// What the import made, from the journal and the console.
struct Made {
  std::string verdict;
  bool prompt = false;
  std::string message;  // the last message when nothing was made
  std::string template_path;
  std::string new_part_path;
  std::string instance_name;
  std::vector<json> expressions;
  std::vector<json> attributes;  // title, type, value
  std::vector<json> messages;
};

Made what_the_import_made(const HostRun& run) {
  Made made;
  made.prompt = run.printed("Update to the lastest version:");
  for (const json& entry : run.journal) {
    const std::string call = entry.value("call", "");
    const json& args = entry["args"];
    if (call == "UF_CLONE_add_assembly") made.template_path = args["part_name"];
    if (call == "UF_PART_rename") made.new_part_path = args["new_name"];
    if (call == "UF_ASSEM_add_part_to_assembly") made.instance_name = args["instance_name"];
    if (call == "UF_MODL_edit_exp") made.expressions.push_back(args["expression"]);
    if (call == "uc1601") made.messages.push_back(args["message"]);
    if (call == "UF_ATTR_assign") {
      made.attributes.push_back({{"title", args["title"]},
                                 {"type", args["type"] == 1 ? "integer" : "text"},
                                 {"value", args["value"]}});
    }
  }
  if (run.count("UF_PART_save") == 1) {
    made.verdict = "imports";
  } else if (!made.messages.empty()) {
    made.verdict = "refused";
    made.message = made.messages.back();
  } else {
    made.verdict = "ends-silently";
  }
  return made;
}

// The moment in a new part's name (month, day, hour, minute, second).
std::string moment_of(const std::string& new_part_path) {
  const std::string digits = new_part_path.substr(new_part_path.size() - 14, 10);
  return "2026-" + digits.substr(0, 2) + "-" + digits.substr(2, 2) + " " + digits.substr(4, 2) +
         ":" + digits.substr(6, 2) + ":" + digits.substr(8, 2);
}

std::string moment_now() {
  const std::time_t now = std::time(nullptr);
  char moment[32];
  std::strftime(moment, sizeof moment, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return moment;
}

class CheckerAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", R"({"expressions": [], "attributes": [], "components": []})");
    fs::copy(MORVEX_SAMPLES_DIR "/catalogue", scratch.root() / "catalogue",
             fs::copy_options::recursive);
  }

  // Imports the file on the stand-in (answering "Later" and placing one
  // instance) in the host's code page, then puts the mould folder back as
  // it was.
  Made import(const std::string& file) {
    const std::string path = windows_path(scratch.root() / "catalogue" / file);
    setenv("MORVEX_CODEPAGE", std::to_string(code_page).c_str(), 1);
    const HostRun run = scratch.run({"--work", "mould/top.prt"}, path + "\nlater\n0 0 0\ndone\n");
    unsetenv("MORVEX_CODEPAGE");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    reset_mould();
    return what_the_import_made(run);
  }

  // Only the work assembly stands in the mould folder, which may be written.
  void reset_mould() {
    const fs::path mould = scratch.root() / "mould";
    fs::permissions(mould, fs::perms::owner_all, fs::perm_options::add);
    for (const std::string& name : scratch.files_in("mould")) {
      if (name != "top.prt") fs::remove(mould / name);
    }
  }

  json check(const std::string& file, const std::string& moment) {
    const std::string command =
        "cd " + shell_quoted(scratch.root().string()) + " && " + shell_quoted(MORVEX_CHECK_EXE) +
        " --json --codepage " + std::to_string(code_page) + " --at " + shell_quoted(moment) +
        " --work-folder mould " + shell_quoted("catalogue/" + file) + " > check.jsonl";
    std::system(command.c_str());
    std::ifstream in(scratch.root() / "check.jsonl");
    std::string line;
    std::getline(in, line);
    return json::parse(line);
  }

  // The situation is set up before the import and again before the check.
  void expect_agreement(
      const std::string& file, const std::function<void()>& situation = [] {}) {
    SCOPED_TRACE(file);
    situation();
    const Made made = import(file);
    situation();
    // The moment of the new part, or, when none was made, now: near enough
    // to the import for the names the situation took.
    const json said =
        check(file, made.new_part_path.empty() ? moment_now() : moment_of(made.new_part_path));
    reset_mould();
    EXPECT_EQ(said["verdict"] == "asks-to-update", made.prompt) << said.dump();
    const std::string outcome = said["outcome"];
    ASSERT_EQ(outcome, made.verdict) << said.dump();
    if (made.verdict == "refused") {
      EXPECT_EQ(said["message"], made.message);
    }
    if (made.verdict != "imports") return;
    EXPECT_EQ(said["template_path"], made.template_path);
    EXPECT_EQ(said["new_part_path"], made.new_part_path);
    EXPECT_EQ(said["instance_name"], made.instance_name);
    std::vector<json> sent;
    // An element that tells a run alike stands for count of them.
    for (const json& expression : said["expressions"]) {
      sent.insert(sent.end(), expression.value("count", std::size_t{1}), expression["sent"]);
    }
    EXPECT_EQ(sent, made.expressions);
    std::vector<json> attributes;  // as the host received them, refused or not
    for (json attribute : said["attributes"]) {
      attribute.erase("refused");
      const std::size_t count = attribute.value("count", std::size_t{1});
      const std::string title = attribute["title"];
      attribute.erase("count");
      attribute.erase("last_title");
      attributes.push_back(attribute);
      // The chunks after the first of a run, numbered on from its title.
      const std::size_t digits = title.find_last_not_of("0123456789") + 1;
      for (std::size_t k = 1; k < count; ++k) {
        attribute["title"] =
            title.substr(0, digits) + std::to_string(std::stoul(title.substr(digits)) + k);
        attributes.push_back(attribute);
      }
    }
    EXPECT_EQ(attributes, made.attributes);
    EXPECT_EQ(said["messages"].get<std::vector<json>>(), made.messages);
  }

  void put(const std::string& file, const std::string& text) {
    scratch.write("catalogue/" + file, text);
  }

  Scratch scratch;
  int code_page = 1252;
};

std::string download_file(const std::string& product,
                          const std::string& tail_photo = "https://vendor.example/p.png") {
  return "Version_Start\n2.00.0000\nhttps://vendor.example/u\nVersion_End\nQuorinVozi_Start\n" +
         product + "0\n0\n1\nEJP\n" + tail_photo + "\nPin\nVozi\n1.2210\n3 days\nQuorinVozi_End\n";
}

TEST_F(CheckerAgreement, TheSamples) {
  for (const char* file : {"ejector_pin_D6_L150.dat",
                           "ejector_pin_D_twice.dat",
                           "ejector_pin_eight_lines.dat",
                           "ejector_pin_missing_line.dat",
                           "ejector_pin_misspelt_key.dat",
                           "guide_bush_d16.dat",
                           "guide_bush_d16_L45.dat",
                           "return_pin_D20.dat",
                           "return_pin_utf8_without_mark.dat",
                           "sprue_bushing_D16.dat",
                           "sprue_bushing_misspelt_marker.dat",
                           "support_pillar_newer.dat",
                           "ejector_pin_reserved_line_missing.dat",
                           "ejector_pin_lower_case_order.dat",
                           "ejector_pin_mark_inside.dat",
                           "ejector_pin_gbk_part_name.dat",
                           "ejector_pin_zero_byte.dat",
                           "ejector_pin_empty_order_code.dat",
                           "return_pin_folder_case.dat",
                           "empty_template.dat"}) {
    expect_agreement(file);
  }
}

TEST_F(CheckerAgreement, FilesThatGoWrong) {
  // Characters the code page lacks (the file is UTF-8, marked), a slash
  // in the order code, a "do=".
  put("unicode.dat",
      "\xEF\xBB\xBF" +
          download_file("EJP\nEJP/\xE4\xB8\xAD-D6-L150-LONG\nejector_pin\nD=6\nL=1\xC2\xB5\n"
                        "do=3\n"));
  // An expression the template lacks, and one that fails the update.
  put("unknown.dat", download_file("EJP\nEJP-Q\nejector_pin\nQ=5\nL=D*NOPE\n"));
  put("outside.dat", download_file("EJP\nEJP-O\n..\\outside\nD=6\n"));
  put("missing.dat", download_file("EJP\nEJP-M\nno_such_template\nD=6\n"));
  put("no_product.dat", "Version_Start\n2.00.0000\nx\nVersion_End\n");
  put("old_and_short.dat", "Version_Start\n1.0\nftp://x\nVersion_End\nQuorinVozi_Start\nT\n");
  put("odd_tail.dat", download_file("EJP\nEJP-T\nejector_pin\nD=6\n", "") + "more\n");
  for (const char* file : {"unicode.dat", "unknown.dat", "outside.dat", "missing.dat",
                           "no_product.dat", "old_and_short.dat", "odd_tail.dat"}) {
    expect_agreement(file);
  }
}

// Windows finds the template "Ejector_Pin" as ejector_pin.prt; the import on
// the stand-in and the checker find it alike.
TEST_F(CheckerAgreement, ATemplateWrittenInOtherCaseImports) {
  put("case.dat", download_file("EJP\nEJP-C\nEjector_Pin\nD=6\n"));
  expect_agreement("case.dat");
  EXPECT_EQ(check("case.dat", "2026-01-01 00:00:00")["verdict"], "imports");
}

// Names a clone would write from now for the next half minute: the copy of
// a part under the import's time stamp, whenever in that time it runs.
std::vector<std::string> copy_names_from_now(const std::string& part) {
  std::vector<std::string> names;
  const std::time_t now = std::time(nullptr);
  for (std::time_t at = now - 2; at < now + 30; ++at) {
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%m%d%H%M%S", std::localtime(&at));
    names.push_back(part + "_" + stamp + ".prt");
  }
  return names;
}

// What only the host decides: names as the code page turns them, templates
// and their components as the clone finds them, the work folder as it
// stands. The checker once restated these rules, and got each wrong.
TEST_F(CheckerAgreement, WhatOnlyTheHostDecides) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string pin = R"({"expressions": [{"name": "D", "formula": "5"}], "attributes": [],
    "components": []})";
  put("sub/ejector_pin.prt", pin);
  put("assembly.prt", R"({"expressions": [], "attributes": [],
    "components": [{"part": "ejector_pin.prt", "instance_name": "PIN"}]})");
  put("assembly_missing.prt", R"({"expressions": [], "attributes": [],
    "components": [{"part": "nothing.prt", "instance_name": "NONE"}]})");
  scratch.write("outside.prt", pin);
  const fs::path mould = scratch.root() / "mould";
  const auto taken = [&] {
    for (const std::string& name : copy_names_from_now("ejector_pin")) {
      scratch.write("mould/" + name, pin);
    }
  };
  const auto linked = [&] {
    for (const std::string& name : copy_names_from_now("ejector_pin")) {
      fs::create_symlink(scratch.root() / "outside.prt", mould / name);
    }
  };
  const auto read_only = [&] {
    fs::permissions(mould,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  };
  const struct {
    const char* name;
    int code_page;
    std::string text;
    std::function<void()> situation;
  } cases[] = {
      {"a fullwidth backslash, a separator under 1252", 1252,
       mark + download_file("EJP\nEJP-W\nsub\xEF\xBC\xBC"
                            "ejector_pin\nD=6\n"),
       [] {}},
      {"a fullwidth backslash climbing out under 1252", 1252,
       mark + download_file("EJP\nEJP-X\n..\xEF\xBC\xBC"
                            "outside\nD=6\n"),
       [] {}},
      {"a yen sign, a separator under 932", 932,
       mark + download_file("EJP\nEJP-Y\nsub\xC2\xA5"
                            "ejector_pin\nD=6\n"),
       [] {}},
      {"a letter 1252 lacks", 1252,
       mark + download_file("EJP\nEJP-L\nejector_pin\xE4\xB8\xAD\nD=6\n"), [] {}},
      {"a missing component", 1252, download_file("EJP\nEJP-A\nassembly_missing\nD=6\n"), [] {}},
      {"a component whose copy's name is taken", 1252, download_file("EJP\nEJP-B\nassembly\nD=6\n"),
       taken},
      {"a template whose copy's name is taken", 1252,
       download_file("EJP\nEJP-C\nejector_pin\nD=6\n"), taken},
      {"a link under the copy's name", 1252, download_file("EJP\nEJP-K\nejector_pin\nD=6\n"),
       linked},
      {"a template name too long for the host", 1252,
       download_file("EJP\nEJP-N\n" + std::string(300, 'x') + "\nD=6\n"), [] {}},
      {"an empty template name", 1252, download_file("EJP\nEJP-E\n\nD=6\n"), [] {}},
      {"a work folder that cannot be written", 1252,
       download_file("EJP\nEJP-R\nejector_pin\nD=6\n"), read_only},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    code_page = c.code_page;
    put("case.dat", c.text);
    expect_agreement("case.dat", c.situation);
  }
}

}  // namespace
}  // namespace morvex::integration
