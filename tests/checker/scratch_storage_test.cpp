// What the checker keeps of a file of many lines outside memory (the
// expressions and attributes sent, a report waiting for its turn) comes back
// as it was added, whichever way it is walked; the line numbers kept as
// runs answer each place.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_view.h"
#include "line_runs.h"
#include "platform/scratch_file.h"
#include "report_text.h"
#include "sent_expressions.h"

namespace morvex::checker::testing {
namespace {

// The k-th expression: most sent as given, some sent as another text, some
// as nothing (a conversion that failed).
SentExpression numbered(std::size_t k) {
  SentExpression expression;
  expression.line = static_cast<std::uint32_t>(k + 7);
  expression.text = u"D" + std::u16string(k % 5, u'\u00D8') + u"=" +
                    std::u16string(1, static_cast<char16_t>(u'0' + k % 10));
  if (k % 7 == 3)
    expression.other_sent = std::make_shared<const Received>(u"D?=" + expression.text);
  if (k % 11 == 5) expression.other_sent = std::make_shared<const Received>();
  return expression;
}

void expect_same(const SentExpression& got, const SentExpression& wanted, std::size_t k) {
  EXPECT_EQ(got.line, wanted.line) << k;
  EXPECT_EQ(got.text, wanted.text) << k;
  EXPECT_EQ(got.sent(), wanted.sent()) << k;
}

TEST(SentExpressions, ComeBackInOrderAcrossMemoryAndTheScratchFile) {
  for (const std::size_t count : {0u, 1u, 1024u, 1025u, 3000u}) {
    SentExpressions expressions;
    for (std::size_t k = 0; k < count; ++k) expressions.push_back(numbered(k));
    ASSERT_EQ(expressions.size(), count);
    for (int walk = 0; walk < 2; ++walk) {
      std::size_t k = 0;
      for (const SentExpression& expression : expressions) {
        expect_same(expression, numbered(k), k);
        ++k;
      }
      EXPECT_EQ(k, count);
    }
    for (const std::size_t k : {std::size_t{0}, std::size_t{1023}, std::size_t{1024}, count - 1}) {
      if (k < count) expect_same(expressions[k], numbered(k), k);
    }
    // A walk, a look-up in its middle, and more added after it.
    if (count > 1025) {
      auto it = expressions.begin();
      for (int i = 0; i < 1500; ++i) ++it;
      auto copy = it;
      expect_same(expressions[1100], numbered(1100), 1100);
      expect_same(*copy, numbered(1500), 1500);
      expressions.push_back(numbered(count));
      std::size_t k = 0;
      for (const SentExpression& expression : expressions) {
        expect_same(expression, numbered(k), k);
        ++k;
      }
      EXPECT_EQ(k, count + 1);
    }
  }
}

// The k-th attribute: text and integer ones, some with no title or text (a
// conversion that failed), some refused.
ReceivedAttribute attribute_numbered(std::size_t k) {
  ReceivedAttribute attribute;
  if (k % 13 != 4) attribute.title = u"Zu_ParaList_" + std::u16string(k % 4, u'\u00E9');
  attribute.integer = k % 3 == 0;
  if (attribute.integer) {
    attribute.number = static_cast<int>(k) - 500;
  } else if (k % 17 != 2) {
    attribute.text = std::u16string(k % 140, u'x');
  }
  if (k % 19 == 7) attribute.refused = u"no such part";
  return attribute;
}

TEST(ReceivedAttributes, ComeBackAsSentAcrossMemoryAndTheScratchFile) {
  ReceivedAttributes attributes;
  const std::size_t count = 2500;
  for (std::size_t k = 0; k < count; ++k) attributes.push_back(attribute_numbered(k));
  std::size_t k = 0;
  for (const ReceivedAttribute& got : attributes) {
    const ReceivedAttribute wanted = attribute_numbered(k);
    EXPECT_EQ(got.title, wanted.title) << k;
    EXPECT_EQ(got.integer, wanted.integer) << k;
    EXPECT_EQ(got.text, wanted.text) << k;
    EXPECT_EQ(got.number, wanted.number) << k;
    EXPECT_EQ(got.refused, wanted.refused) << k;
    ++k;
  }
  EXPECT_EQ(k, count);
  EXPECT_EQ(attributes.back().number, attribute_numbered(count - 1).number);
}

TEST(LineRuns, AnswerEveryPlaceWhateverTheGaps) {
  const std::vector<std::vector<std::uint32_t>> cases = {
      {}, {9}, {9, 10, 11, 12}, {9, 11, 13}, {1, 2, 3, 7, 8, 20, 21, 22, 23, 40}, {5, 6, 100000}};
  for (const std::vector<std::uint32_t>& lines : cases) {
    LineRuns runs;
    for (const std::uint32_t line : lines) runs.push_back(line);
    ASSERT_EQ(runs.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(runs[k], lines[k]) << k;
  }
}

// A report of many lines moves to its scratch file and comes back whole, to
// a stream and to a file, more than once.
TEST(ReportText, ComesBackWholeInMemoryAndOnceMovedToItsFile) {
  for (const std::size_t lines : {0u, 3u, 200000u}) {
    ReportText report;
    std::string wanted;
    for (std::size_t k = 0; k < lines; ++k) {
      const std::string line = "                D=" + std::to_string(k) + "\n";
      report.stream() << line;
      wanted += line;
    }
    report.stream() << std::flush;
    EXPECT_EQ(report.spilled(), wanted.size() > ReportText::kHeldInMemory) << lines;
    EXPECT_EQ(report.size(), wanted.size());
    ReportText moved = std::move(report);
    for (int pass = 0; pass < 2; ++pass) {
      std::ostringstream out;
      ASSERT_TRUE(moved.write_to(out));
      EXPECT_EQ(out.str(), wanted) << lines;
    }
    std::FILE* file = open_scratch_file();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(moved.write_to(file));
    std::rewind(file);
    std::string read(wanted.size(), '\0');
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), file), read.size());
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
    EXPECT_EQ(read, wanted);
    EXPECT_EQ(moved.text(), wanted);
  }
}

// Scratch files made at once from several threads (as several checkers of
// one catalogue may) are each their own: none is refused, none is shared.
TEST(ScratchFiles, ManyMadeAtOnceAreEachTheirOwn) {
  constexpr int kThreads = 8;
  constexpr int kFilesEach = 40;
  std::vector<std::vector<std::FILE*>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int k = 0; k < kFilesEach; ++k) {
        std::FILE* file = open_scratch_file();
        if (file != nullptr) std::fprintf(file, "%d/%d", t, k);
        made[t].push_back(file);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kFilesEach; ++k) {
      std::FILE* file = made[t][k];
      EXPECT_NE(file, nullptr) << t << "/" << k;
      if (file == nullptr) continue;
      std::rewind(file);
      std::array<char, 32> read{};
      const std::size_t got = std::fread(read.data(), 1, read.size() - 1, file);
      EXPECT_EQ(std::string(read.data(), got), std::to_string(t) + "/" + std::to_string(k));
    }
  }
  for (const auto& files : made) {
    for (std::FILE* file : files) {
      if (file != nullptr) std::fclose(file);
    }
  }
}

}  // namespace
}  // namespace morvex::checker::testing
