// What morvex-check says an import of a download file makes is what a whole
// import of that file on the stand-in host makes: the same verdict, the
// same file and instance name, the same expressions and attributes as the
// host receives them, the same messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

class CheckerAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.write("mould/top.prt", R"({"expressions": [], "attributes": [], "components": []})");
    fs::copy(MORVEX_SAMPLES_DIR "/catalogue", scratch.root() / "catalogue",
             fs::copy_options::recursive);
  }

  // Imports the file on the stand-in (answering "Later" and placing one
  // instance), then puts the mould folder back as it was.
  Made import(const std::string& file) {
    const std::string path = windows_path(scratch.root() / "catalogue" / file);
    const HostRun run = scratch.run({"--work", "mould/top.prt"}, path + "\nlater\n0 0 0\ndone\n");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    for (const std::string& name : scratch.files_in("mould")) {
      if (name != "top.prt") fs::remove(scratch.root() / "mould" / name);
    }
    return what_the_import_made(run);
  }

  json check(const std::string& file, const std::string& moment) {
    const std::string command = "cd " + shell_quoted(scratch.root().string()) + " && " +
                                shell_quoted(MORVEX_CHECK_EXE) + " --json --at " +
                                shell_quoted(moment) + " --work-folder mould " +
                                shell_quoted("catalogue/" + file) + " > check.jsonl";
    std::system(command.c_str());
    std::ifstream in(scratch.root() / "check.jsonl");
    std::string line;
    std::getline(in, line);
    return json::parse(line);
  }

  void expect_agreement(const std::string& file) {
    SCOPED_TRACE(file);
    const Made made = import(file);
    const json said = check(
        file, made.new_part_path.empty() ? "2026-01-01 00:00:00" : moment_of(made.new_part_path));
    EXPECT_EQ(said["verdict"] == "asks-to-update", made.prompt) << said.dump();
    const std::string outcome = said.value("after_later", said["verdict"].get<std::string>());
    ASSERT_EQ(outcome, made.verdict) << said.dump();
    if (made.verdict == "refused") {
      EXPECT_EQ(said["message"], made.message);
    }
    if (made.verdict != "imports") return;
    EXPECT_EQ(said["template_path"], made.template_path);
    EXPECT_EQ(said["new_part_path"], made.new_part_path);
    EXPECT_EQ(said["instance_name"], made.instance_name);
    std::vector<json> sent;
    for (const json& expression : said["expressions"]) sent.push_back(expression["sent"]);
    EXPECT_EQ(sent, made.expressions);
    EXPECT_EQ(said["attributes"].get<std::vector<json>>(), made.attributes);
    EXPECT_EQ(said["messages"].get<std::vector<json>>(), made.messages);
  }

  void put(const std::string& file, const std::string& text) {
    scratch.write("catalogue/" + file, text);
  }

  Scratch scratch;
};

std::string download_file(const std::string& product,
                          const std::string& tail_photo = "https://vendor.example/p.png") {
  return "Version_Start\n2.00.0000\nhttps://vendor.example/u\nVersion_End\nQuorinVozi_Start\n" +
         product + "0\n0\n1\nEJP\n" + tail_photo + "\nPin\nVozi\n1.2210\n3 days\nQuorinVozi_End\n";
}

TEST_F(CheckerAgreement, TheSamples) {
  for (const char* file :
       {"ejector_pin_D6_L150.dat", "ejector_pin_eight_lines.dat", "guide_bush_d16.dat",
        "return_pin_D20.dat", "sprue_bushing_D16.dat", "support_pillar_newer.dat"}) {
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

}  // namespace
}  // namespace morvex::integration
