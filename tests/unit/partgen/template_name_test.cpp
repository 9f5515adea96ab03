#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "partgen/part_naming.h"

namespace morvex {
namespace {

TEST(TemplateNameStaysInside, AcceptsRelativeNamesWithoutParentSegments) {
  for (const std::u16string name : {u"PLATE", u"Tpl\\PLATE", u"Tpl/Pins/EP-6", u"a..b", u"..x",
                                    u"x..", u"Tpl\\...\\x", u".\\PIN", u"Tpl\\C:x"}) {
    EXPECT_TRUE(template_name_stays_inside(name)) << to_utf8(name);
  }
}

TEST(TemplateNameStaysInside, RefusesAbsoluteNamesAndParentSegments) {
  for (const std::u16string name :
       {u"\\Tpl\\PLATE", u"/Tpl/PLATE", u"\\\\server\\share\\x", u"C:\\Tpl\\PLATE", u"c:PLATE",
        u"Z:", u"..", u"..\\x", u"../x", u"a/..", u"a\\..", u"a\\..\\b", u"a/../b", u"a\\../b"}) {
    EXPECT_FALSE(template_name_stays_inside(name)) << to_utf8(name);
  }
}

}  // namespace
}  // namespace morvex
