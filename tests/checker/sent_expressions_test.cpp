// The expressions of a file of many lines, kept partly in a scratch file,
// come back as they were added, whichever way they are walked.
#include "sent_expressions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace morvex::checker::testing
