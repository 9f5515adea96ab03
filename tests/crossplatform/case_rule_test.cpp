// Letter case in file names, one table for both flavours: on Windows the
// system's own rule answers, on Linux ICU's folding must answer alike.
#include "common/case_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace morvex {
namespace {

struct CasePair {
  const char* what;
  std::u16string a;
  std::u16string b;
  bool alike;
};

const CasePair kPairs[] = {
    {"ASCII", u"C:\\Mould\\\\Zu_A.prt", u"c:\\MOULD\\\\zu_a.PRT", true},
    {"Latin-1", u"\u00E9t\u00E9", u"\u00C9T\u00C9", true},
    {"Latin Extended-A", u"\u0142\u00F3d\u017A", u"\u0141\u00D3D\u0179", true},
    {"Cyrillic", u"\u0428\u0442\u0438\u0444\u0442", u"\u0448\u0422\u0418\u0424\u0422", true},
    {"Cyrillic beyond Russian", u"\u0457\u0491\u045E", u"\u0407\u0490\u040E", true},
    {"Greek", u"\u03A3\u03B9\u03B4\u03B7\u03C1\u03BF", u"\u03C3\u0399\u0394\u0397\u03A1\u039F",
     true},
    {"Greek with accents", u"\u03AC\u03AD\u03AE", u"\u0386\u0388\u0389", true},
    {"full-width Latin", u"\uFF21\uFF22\uFF43", u"\uFF41\uFF42\uFF23", true},
    {"empty", u"", u"", true},
    {"digits and signs", u"_0107093005.prt", u"_0107093005.PRT", true},
    {"different letters", u"C:\\a.prt", u"C:\\b.prt", false},
    {"a trailing blank", u"C:\\a.prt", u"C:\\a.prt ", false},
    {"one letter against two", u"Stra\u00DFe", u"STRASSE", false},
    {"an accent", u"e", u"\u00E9", false},
    {"Cyrillic look-alike of Latin", u"\u0410", u"A", false},
    {"Greek look-alike of Latin", u"\u039F", u"O", false},
    {"full-width against ordinary Latin", u"\uFF21", u"A", false},
    {"Cyrillic letters", u"\u0416", u"\u0436\u0436", false},
    {"a prefix", u"", u"a", false},
};

// Either way round, and by the folding that keys an index of names.
TEST(CaseRule, LettersThatDifferOnlyInCaseAreAlikeAndNoOthers) {
  for (const CasePair& pair : kPairs) {
    SCOPED_TRACE(::testing::Message()
                 << pair.what << ": " << to_utf8(pair.a) << " against " << to_utf8(pair.b));
    EXPECT_EQ(equal_ignoring_case(pair.a, pair.b), pair.alike);
    EXPECT_EQ(equal_ignoring_case(pair.b, pair.a), pair.alike);
    EXPECT_EQ(folded_case(pair.a) == folded_case(pair.b), pair.alike);
  }
}

}  // namespace
}  // namespace morvex
