// Letter case in file names, one table for both flavours: on Windows the
// system's own rule answers, on Linux ICU's folding must answer alike.
#include "platform/case_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace morvex {
namespace {

struct CasePair {
  const char* what;
  std::u16string a;
  std::u16string b;
};

TEST(CaseRule, LettersThatDifferOnlyInCaseAreAlike) {
  const CasePair pairs[] = {
      {"ASCII", u"C:\\Mould\\\\Zu_A.prt", u"c:\\MOULD\\\\zu_a.PRT"},
      {"Latin-1", u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
      {"Latin Extended-A", u"\u0142\u00F3d\u017A", u"\u0141\u00D3D\u0179"},
      {"Cyrillic", u"\u0428\u0442\u0438\u0444\u0442", u"\u0448\u0422\u0418\u0424\u0422"},
      {"Cyrillic beyond Russian", u"\u0457\u0491\u045E", u"\u0407\u0490\u040E"},
      {"Greek", u"\u03A3\u03B9\u03B4\u03B7\u03C1\u03BF", u"\u03C3\u0399\u0394\u0397\u03A1\u039F"},
      {"Greek with accents", u"\u03AC\u03AD\u03AE", u"\u0386\u0388\u0389"},
      {"full-width Latin", u"\uFF21\uFF22\uFF43", u"\uFF41\uFF42\uFF23"},
      {"empty", u"", u""},
      {"digits and signs", u"_0107093005.prt", u"_0107093005.PRT"},
  };
  for (const CasePair& pair : pairs) {
    SCOPED_TRACE(pair.what);
    EXPECT_TRUE(equal_ignoring_case(pair.a, pair.b)) << to_utf8(pair.a) << " " << to_utf8(pair.b);
    EXPECT_TRUE(equal_ignoring_case(pair.b, pair.a));
  }
}

TEST(CaseRule, OtherLettersStayApart) {
  const CasePair pairs[] = {
      {"different letters", u"C:\\a.prt", u"C:\\b.prt"},
      {"a trailing blank", u"C:\\a.prt", u"C:\\a.prt "},
      {"one letter against two", u"Stra\u00DFe", u"STRASSE"},
      {"an accent", u"e", u"\u00E9"},
      {"Cyrillic look-alike of Latin", u"\u0410", u"A"},
      {"Greek look-alike of Latin", u"\u039F", u"O"},
      {"full-width against ordinary Latin", u"\uFF21", u"A"},
      {"Cyrillic letters", u"\u0416", u"\u0436\u0436"},
      {"a prefix", u"", u"a"},
  };
  for (const CasePair& pair : pairs) {
    SCOPED_TRACE(pair.what);
    EXPECT_FALSE(equal_ignoring_case(pair.a, pair.b)) << to_utf8(pair.a) << " " << to_utf8(pair.b);
    EXPECT_FALSE(equal_ignoring_case(pair.b, pair.a));
  }
}

}  // namespace
}  // namespace morvex
