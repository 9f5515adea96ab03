/*
 * Feeds lists of lines to a LineClassifier and checks which record field each line lands in, when
 * the version check runs and when reading stops. The helper classify feeds one line at a time,
 * logs the check calls and breaks at the first verdict other than continue_reading. The classifier
 * writes straight into the record it was given, so the tests inspect that record afterwards. A
 * version block and a product block can be open at once, and then one line may serve both.
 */
#include "download/line_classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text.h"

namespace morvex {
namespace {

using Lines = std::vector<std::u16string>;

struct CheckCall {
  std::u16string version;
  std::u16string update_url;
  std::size_t lines_fed;  // how many lines had been fed when it ran
};

// Feeds the lines as the driver does, until a verdict stops the reading.
struct Classification {
  DownloadRecord record;
  std::vector<CheckCall> checks;
  std::size_t lines_fed = 0;
  ReadVerdict last_verdict = ReadVerdict::continue_reading;
};

// The logged check returns check_answer, so a test can end the import without any prompt.
Classification classify(const Lines& lines,
                        ReadVerdict check_answer = ReadVerdict::continue_reading) {
  Classification result;
  LineClassifier classifier(result.record,
                            [&](const std::u16string& version, const std::u16string& url) {
                              result.checks.push_back({version, url, result.lines_fed});
                              return check_answer;
                            });
  for (const std::u16string& line : lines) {
    // Counted before feed, so a check that runs inside feed sees the number of the current line,
    // starting at 1.
    ++result.lines_fed;
    result.last_verdict = classifier.feed(line);
    if (result.last_verdict != ReadVerdict::continue_reading) break;
  }
  return result;
}

Lines product_block(int parameter_lines) {
  Lines lines = {u"QuorinVozi_Start", u"EJ", u"EJ-6-150", u"PIN"};
  // Gives Pa, Pb, Pc and so on; distinct texts make a lost or swapped line visible. Up to 26 lines
  // stay within the letters.
  for (int k = 0; k < parameter_lines; ++k) lines.push_back(u"P" + std::u16string(1, u'a' + k));
  lines.push_back(u"QuorinVozi_End");
  return lines;
}

TEST(LineClassifier, ReadsTheUsualLayout) {
  for (int n : {9, 12}) {
    SCOPED_TRACE(n);
    Lines lines = {u"header",      u"Version_Start", u"2.00.0001", u"https://vendor.example/u",
                   u"Version_End", u"between"};
    const Lines product = product_block(n);
    lines.insert(lines.end(), product.begin(), product.end());
    lines.push_back(u"after the end");

    const Classification c = classify(lines);
    EXPECT_EQ(c.record.version, u"2.00.0001");
    EXPECT_EQ(c.record.update_url, u"https://vendor.example/u");
    EXPECT_TRUE(c.record.product_block_seen);
    EXPECT_EQ(c.record.type_code, u"EJ");
    EXPECT_EQ(c.record.order_code, u"EJ-6-150");
    EXPECT_EQ(c.record.template_name, u"PIN");
    // Leaves out the start marker, type code, order code and template name in front, and the end
    // marker behind.
    EXPECT_EQ(c.record.parameter_lines, Lines(product.begin() + 4, product.end() - 1));
    ASSERT_EQ(c.checks.size(), 1u);
    EXPECT_EQ(c.checks[0].version, u"2.00.0001");
    EXPECT_EQ(c.checks[0].update_url, u"https://vendor.example/u");
    EXPECT_EQ(c.checks[0].lines_fed, 4u);  // right after the address line
    EXPECT_EQ(c.last_verdict, ReadVerdict::stop_reading);
    // The line behind the end marker is not fed, as the marker already gave stop_reading.
    EXPECT_EQ(c.lines_fed, lines.size() - 1);
  }
}

TEST(LineClassifier, MarkersAreExactAndCaseSensitive) {
  // The entry with a leading space shows that the classifier does not trim: it needs lines that
  // are trimmed already.
  const std::u16string near_misses[] = {u"version_start",   u"VERSION_START",  u"Version_Start;",
                                        u"Version_Start x", u" Version_Start", u"VersionStart"};
  for (const std::u16string& line : near_misses) {
    // Had the near miss opened a version block, the next two lines would fill it and trigger the
    // check.
    const Classification c = classify({line, u"1.0", u"https://x"});
    EXPECT_TRUE(c.checks.empty());
    EXPECT_TRUE(c.record.version.empty());
  }
  for (const char16_t* line :
       {u"quorinvozi_start", u"QuorinVozi_Start;", u"QuorinVozi_Start x", u"QuorinVozi_Start\t"}) {
    const Classification c = classify({std::u16string(line), u"T", u"O"});
    EXPECT_FALSE(c.record.product_block_seen);
    EXPECT_TRUE(c.record.type_code.empty());
  }
  for (const char16_t* line :
       {u"QUORINVOZI_END", u"QuorinVozi_End;", u"QuorinVozi_End now", u"QuorinVozi_ End"}) {
    const Classification c = classify({u"QuorinVozi_Start", u"T", std::u16string(line)});
    EXPECT_EQ(c.last_verdict, ReadVerdict::continue_reading);
    // Instead of closing the block, the near miss is stored as its second content line.
    EXPECT_EQ(c.record.order_code, line);
  }
  for (const char16_t* line : {u"version_end", u"Version_End;"}) {
    // Not the end marker: the block stays open and the line is its first content line.
    const Classification c = classify({u"Version_Start", std::u16string(line), u"https://x"});
    ASSERT_EQ(c.checks.size(), 1u);
    EXPECT_EQ(c.checks[0].version, line);
  }
}

TEST(LineClassifier, EmptyLinesAreContentLines) {
  // Fields go by position, so an empty line fills its place: the second one counts as the address
  // and triggers the check, and the third becomes the type code.
  const Classification c =
      classify({u"Version_Start", u"", u"", u"Version_End", u"QuorinVozi_Start", u"", u"EJ"});
  ASSERT_EQ(c.checks.size(), 1u);
  EXPECT_EQ(c.checks[0].version, u"");
  EXPECT_EQ(c.checks[0].update_url, u"");
  EXPECT_EQ(c.record.type_code, u"");
  EXPECT_EQ(c.record.order_code, u"EJ");
}

TEST(LineClassifier, BlockInteractions) {
  // An end marker stops the reading even with no product block open, so a start marker behind it
  // is not reached. A version block uses only its first two content lines, and a second block
  // stores nothing. Inside a product block the version markers are content lines too.
  const struct {
    const char* name;
    Lines lines;
    std::size_t checks;
    // The rows fill this by position: version, address, type code, order code, template name,
    // parameter lines, block seen. A change in the member order would shift the expected values.
    DownloadRecord expected;
  } cases[] = {
      {"version block after the end marker is never read",
       {u"QuorinVozi_Start", u"T", u"QuorinVozi_End", u"Version_Start", u"9", u"u"},
       0,
       {u"", u"", u"T", u"", u"", {}, true}},
      {"end marker without start",
       {u"a", u"QuorinVozi_End", u"QuorinVozi_Start", u"T"},
       0,
       {u"", u"", u"", u"", u"", {}, false}},
      {"unclosed product block runs to the last line",
       {u"QuorinVozi_Start", u"T", u"O", u"N", u"p1", u"p2"},
       0,
       {u"", u"", u"T", u"O", u"N", {u"p1", u"p2"}, true}},
      {"version block inside the product block",
       {u"QuorinVozi_Start", u"T", u"O", u"N", u"Version_Start", u"3.0", u"https://u",
        u"Version_End", u"p"},
       1,
       {u"3.0",
        u"https://u",
        u"T",
        u"O",
        u"N",
        {u"Version_Start", u"3.0", u"https://u", u"Version_End", u"p"},
        true}},
      {"product start inside an open version block",
       {u"Version_Start", u"QuorinVozi_Start", u"x", u"y"},
       1,
       {u"QuorinVozi_Start", u"x", u"x", u"y", u"", {}, true}},
      {"unclosed version block",
       {u"Version_Start", u"1", u"u", u"extra", u"QuorinVozi_Start", u"T"},
       1,
       {u"1", u"u", u"T", u"", u"", {}, true}},
      {"second version block stores nothing",
       {u"Version_Start", u"1", u"u", u"Version_End", u"Version_Start", u"2", u"v"},
       1,
       {u"1", u"u", u"", u"", u"", {}, false}},
      {"one content line: no check",
       {u"Version_Start", u"1", u"Version_End", u"x", u"y"},
       0,
       {u"1", u"", u"", u"", u"", {}, false}},
      {"repeated product start is skipped",
       {u"QuorinVozi_Start", u"T", u"QuorinVozi_Start", u"O"},
       0,
       {u"", u"", u"T", u"O", u"", {}, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Take Version_Start, QuorinVozi_Start, x, y: the second line is the version and also opens
    // the product block, x is both address and type code, and y is the order code only.
    const Classification got = classify(c.lines);
    // The check waits for the address line, so a version block with one content line gives 0.
    EXPECT_EQ(got.checks.size(), c.checks);
    EXPECT_EQ(got.record.version, c.expected.version);
    EXPECT_EQ(got.record.update_url, c.expected.update_url);
    EXPECT_EQ(got.record.type_code, c.expected.type_code);
    EXPECT_EQ(got.record.order_code, c.expected.order_code);
    EXPECT_EQ(got.record.template_name, c.expected.template_name);
    EXPECT_EQ(got.record.parameter_lines, c.expected.parameter_lines);
    EXPECT_EQ(got.record.product_block_seen, c.expected.product_block_seen);
  }
}

TEST(LineClassifier, TellsWhereEachLineWent) {
  using Stored = LineClassifier::Stored;
  // Where a line goes to both blocks, the place in the product block is reported, as for the
  // address that is also the type code.
  const std::pair<const char16_t*, Stored> lines[] = {
      {u"before", Stored::nothing},           {u"Version_Start", Stored::nothing},
      {u"QuorinVozi_Start", Stored::version},  // and it opens the product block
      {u"https://u", Stored::type_code},       // the address, and the type code
      {u"Version_End", Stored::order_code},   {u"", Stored::template_name},
      {u"D=6", Stored::parameter_line},       {u"", Stored::parameter_line},
      {u"QuorinVozi_End", Stored::nothing},
  };
  DownloadRecord record;
  LineClassifier classifier(record, nullptr);
  for (const auto& [line, stored] : lines) {
    SCOPED_TRACE(to_utf8(line));
    classifier.feed(line);
    // Asked after each feed, since the next line replaces the answer; a line that is not stored,
    // such as the end marker, sets it back to nothing.
    EXPECT_EQ(classifier.last_stored(), stored);
  }
}

TEST(LineClassifier, EndImportFromTheCheckStopsAtOnce) {
  // The address line is not passed on to the product block.
  const Lines lines = {u"QuorinVozi_Start", u"Version_Start", u"9", u"https://u", u"more"};
  // Version_Start and 9 are stored as type code and order code before the fourth line, the
  // address, triggers the check.
  const Classification ended = classify(lines, ReadVerdict::end_import);
  EXPECT_EQ(ended.last_verdict, ReadVerdict::end_import);
  EXPECT_EQ(ended.lines_fed, 4u);
  EXPECT_EQ(ended.record.type_code, u"Version_Start");
  EXPECT_EQ(ended.record.order_code, u"9");
  EXPECT_EQ(ended.record.template_name, u"");

  // With a check that lets the reading go on, the same address line also becomes the template
  // name.
  const Classification went_on = classify(lines);
  EXPECT_EQ(went_on.record.template_name, u"https://u");
  EXPECT_EQ(went_on.record.parameter_lines, Lines{u"more"});
}

TEST(LineClassifier, WithoutACheckNothingRuns) {
  DownloadRecord record;
  // A null check is allowed: the address is still stored and the verdict stays continue_reading.
  LineClassifier classifier(record, nullptr);
  for (const char16_t* line : {u"Version_Start", u"1.0", u"https://u", u"QuorinVozi_Start"}) {
    EXPECT_EQ(classifier.feed(line), ReadVerdict::continue_reading);
  }
  EXPECT_EQ(record.update_url, u"https://u");
  EXPECT_TRUE(record.product_block_seen);
}

}  // namespace
}  // namespace morvex
