// The session around the calls: opening and closing, host memory, fault
// rules and the journal.
#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

using Session = StandinTest;

// Checks the state kept around the calls: how many sessions were opened and closed, which host
// arrays are still held, which calls are set to fail, and what the journal and its sink receive.
// Each test begins after the fixture's reset and one UF_initialize. Because the fixture's TearDown
// expects no unfreed host memory, a test must release every array a call hands it, including those
// of failed calls.
TEST_F(Session, CallsNeedAnOpenSessionAndSessionsAreCounted) {
  ASSERT_EQ(UF_terminate(), 0);
  EXPECT_NE(UF_terminate(), 0);
  EXPECT_NE(uc1601("hello", 1), 0);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
  ASSERT_EQ(UF_initialize(), 0);
  // The fixture's SetUp opened the first session and this test the second. Only one close counts,
  // because the UF_terminate without an open session was refused.
  EXPECT_EQ(session_counts().opened, 2);
  EXPECT_EQ(session_counts().closed, 1);
}

TEST_F(Session, EveryHostArrayIsCountedAndMisuseIsSeen) {
  UF_PART_load_status_t status{};
  tag_t part = NULL_TAG;
  // Opening a file that does not exist still fills the status record for one part. Its name array
  // and its status array are the two allocations counted below.
  UF_PART_open(windows("none.prt").c_str(), &part, &status);
  ASSERT_EQ(status.n_parts, 1);
  EXPECT_EQ(allocation_counts().unfreed, 2);

  UF_free_string_array(status.n_parts, status.file_names);
  UF_free(status.statuses);
  // The record still holds the old address, so the host sees it a second time. It counts as a
  // double free and leaves the number of frees at 2.
  UF_free(status.statuses);  // again
  int not_ours = 0;
  UF_free(&not_ours);
  // Null pointers, with or without a count of 0, are accepted and change none of the counters.
  UF_free(nullptr);
  UF_free_string_array(0, nullptr);

  AllocationCounts counts = allocation_counts();
  EXPECT_EQ(counts.allocations, 2);
  EXPECT_EQ(counts.frees, 2);
  EXPECT_EQ(counts.double_frees, 1);
  EXPECT_EQ(counts.unknown_frees, 1);
  EXPECT_EQ(counts.unfreed, 0);

  // The record gets two new arrays here. Both are then released wrongly, yet unfreed returns to 0:
  // a misused release is counted as misuse and still gives the memory back.
  UF_PART_open(windows("none.prt").c_str(), &part, &status);
  UF_free_string_array(3, status.file_names);                          // the count handed out was 1
  UF_free_string_array(1, reinterpret_cast<char**>(status.statuses));  // not a string array
  counts = allocation_counts();
  EXPECT_EQ(counts.count_mismatches, 1);
  EXPECT_EQ(counts.wrong_kind_frees, 1);
  EXPECT_EQ(counts.unfreed, 0);
}

TEST_F(Session, FailRulesFailTheNamedCallsTheWayNaturalToThem) {
  write("top.prt", part_with_expressions(""));
  // A number after "#" picks one call, counted from 1, so only the second open fails. A rule
  // without a number fails the call each time, as the two work-part queries below show.
  ASSERT_EQ(add_fail_rule("UF_PART_open#2"), std::nullopt);
  ASSERT_EQ(add_fail_rule("UF_ASSEM_ask_work_part"), std::nullopt);
  ASSERT_EQ(add_fail_rule("UF_CLONE_perform_clone"), std::nullopt);
  ASSERT_EQ(add_fail_rule("UF_UI_point_construct#1"), std::nullopt);

  EXPECT_NE(open("top.prt"), NULL_TAG);
  EXPECT_EQ(open("top.prt"), NULL_TAG) << "the second open only";
  EXPECT_NE(open("top.prt"), NULL_TAG);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);
  EXPECT_EQ(UF_ASSEM_ask_work_part(), NULL_TAG);

  UF_CLONE_initialise(0);
  UF_CLONE_naming_failures_t failures{};
  EXPECT_NE(UF_CLONE_perform_clone(&failures), 0);
  ASSERT_EQ(failures.n_failures, 1);
  EXPECT_NE(failures.input_names, nullptr);
  EXPECT_NE(failures.output_names, nullptr);
  EXPECT_NE(failures.statuses, nullptr);
  // The failed clone still handed out three arrays, which would otherwise be reported as left
  // behind at the end of the test.
  release(failures);
  UF_CLONE_terminate();

  bool asked = false;
  set_line_source([&]() -> std::optional<std::string> {
    asked = true;
    return "done";
  });
  int method = 0, response = 2;
  tag_t point_tag = NULL_TAG;
  double point[3] = {};
  EXPECT_NE(UF_UI_point_construct(nullptr, &method, &point_tag, point, &response), 0);
  EXPECT_FALSE(asked) << "a failing dialog takes no answer";
  EXPECT_EQ(UF_UI_point_construct(nullptr, &method, &point_tag, point, &response), 0);
  EXPECT_TRUE(asked);

  // An NX call that the plug-in never makes.
  for (const char* refused : {"", "NOPE", "UF_PART_open#0", "UF_PART_open#x", "UF_PART_open#",
                              "UF_free", "UF_free_string_array#1", "UF_OBJ_delete_object"}) {
    EXPECT_NE(add_fail_rule(refused), std::nullopt) << refused;
  }
}

TEST_F(Session, AMessageIsShownWithItsControlCharactersEscaped) {
  ::testing::internal::CaptureStdout();
  // Only the control bytes are rewritten; the backslashes of the path stay single. The space after
  // \x07 also ends that hex escape in the literal.
  uc1601("\x1b[2J\x1b]0;title\x07 Z:\\parts\\a.prt", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[NX] \\x1b[2J\\x1b]0;title\\x07 Z:\\parts\\a.prt\n");
}

TEST_F(Session, TheJournalHasOneJsonObjectForEachCall) {
  const fs::path journal = root / "journal.jsonl";
  // The journal starts after the fixture's UF_initialize, so the first entry is the open and not
  // the start of the session.
  ASSERT_EQ(set_journal_file(journal.string()), std::nullopt);
  write("top.prt", part_with_expressions(R"({"name": "D", "formula": "6"})"));
  open("top.prt");
  // The quotes and the backslash must survive JSON escaping. The edit itself is refused, and a
  // refused call is journaled too, with its result.
  UF_MODL_edit_exp("D=\"quoted\"\\");
  uc1601("caf\xe9", 1);  // 1252: an e with an acute accent
  UF_terminate();
  set_journal_file("");

  std::ifstream in(journal);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 6u);  // open, free_string_array, free, edit, message, terminate
  EXPECT_EQ(lines[0]["call"], "UF_PART_open");
  EXPECT_EQ(lines[0]["args"]["part_name"], windows("top.prt"));
  EXPECT_EQ(lines[0]["result"], 0);
  EXPECT_TRUE(lines[0].contains("tag"));
  EXPECT_EQ(lines[3]["args"]["expression"], "D=\"quoted\"\\");
  EXPECT_NE(lines[3]["result"], 0);
  // The message arrives as the single byte E9 in code page 1252 and is journaled in UTF-8 as C3
  // A9.
  EXPECT_EQ(lines[4]["args"]["message"], "caf\xc3\xa9");
  EXPECT_EQ(lines[5]["call"], "UF_terminate");
}

TEST_F(Session, TheJournalSinkGetsTheEntriesOfTheCallsItNamesAsTheFileHasThem) {
  const fs::path journal = root / "journal.jsonl";
  ASSERT_EQ(set_journal_file(journal.string()), std::nullopt);
  std::vector<nlohmann::ordered_json> handed;
  // The sink is independent of the file and receives only the calls named here, so the open and
  // the two frees reach the file alone.
  set_journal_sink({"UF_MODL_edit_exp", "uc1601"},
                   [&](const nlohmann::ordered_json& entry) { handed.push_back(entry); });
  write("top.prt", part_with_expressions(R"({"name": "D", "formula": "6"})"));
  open("top.prt");
  UF_MODL_edit_exp("D=7");
  uc1601("caf\xe9", 1);
  set_journal_file("");
  // The part has no expression E, so this edit fails, but its entry is still handed over as the
  // third one.
  UF_MODL_edit_exp("E=1");  // the sink alone
  set_journal_sink({"UF_MODL_edit_exp"}, nullptr);
  UF_MODL_edit_exp("D=8");  // nowhere

  std::ifstream in(journal);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 5u);  // open, free_string_array, free, edit, message
  ASSERT_EQ(handed.size(), 3u);
  // The sink's entry keeps its key order and the file's lines were parsed without it. Writing the
  // entry out and parsing it again makes the two comparable.
  EXPECT_EQ(nlohmann::json::parse(handed[0].dump()), lines[3]);
  EXPECT_EQ(nlohmann::json::parse(handed[1].dump()), lines[4]);
  EXPECT_EQ(handed[2]["args"]["expression"], "E=1");
  EXPECT_NE(handed[2]["result"], 0);
}

}  // namespace
}  // namespace morvex::standin::testing
