#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/text.h"
#include "memory_platform.h"
#include "partgen/part_naming.h"

namespace morvex {
namespace {

TEST(TemplateNameStaysInside, AcceptsNamesThatWindowsReadsInsideTheCatalogue) {
  // The download folder always stands in front: a leading separator only
  // doubles the one that ends it, which Windows reads as one.
  for (const std::u16string name :
       {u"PLATE", u"Tpl\\PLATE", u"Tpl/Pins/EP-6", u"a..b", u"..x", u"x..", u"Tpl\\...\\x",
        u".\\PIN", u"\\Tpl\\PLATE", u"/Tpl/PLATE", u"\\\\server\\share\\x", u"Tpl/\\PIN"}) {
    EXPECT_TRUE(template_name_stays_inside(name)) << to_utf8(name);
  }
}

TEST(TemplateNameStaysInside, RefusesParentSegmentsAndEveryColon) {
  // A colon names a drive, or on NTFS a stream inside another file.
  for (const std::u16string name :
       {u"C:\\Tpl\\PLATE", u"c:PLATE", u"Z:", u"PLATE:x", u"Tpl\\top.prt:x", u"Tpl\\C:x", u":",
        u"..", u"..\\x", u"../x", u"a/..", u"a\\..", u"a\\..\\b", u"a/../b", u"a\\../b", u"\\..\\x",
        u"/../x"}) {
    EXPECT_FALSE(template_name_stays_inside(name)) << to_utf8(name);
  }
}

// The template's file is named after what follows the last separator: an
// empty name would be the folder's own, and the host names its copy
// otherwise.
TEST(TemplateNameStaysInside, RefusesNamesWithoutAFileName) {
  for (const std::u16string name : {u"", u"\\", u"/", u"\\/", u"pins\\", u"pins/", u"a\\b\\"}) {
    EXPECT_FALSE(template_name_stays_inside(name)) << to_utf8(name);
  }
}

TEST(TemplateNameCheck, NamesTheTemplateInTheRefusalAndPassesSoundNames) {
  testing::MemoryPlatform platform;
  EXPECT_TRUE(check_template_name(platform, u"Tpl/PIN").ok());
  EXPECT_TRUE(check_template_name(platform, u"\\PIN").ok());
  // A full-width backslash that the code page makes a separator.
  for (const std::u16string name : {u"..\\PIN", u"pins\uFF3C", u"PIN:x"}) {
    const Status checked = check_template_name(platform, name);
    ASSERT_FALSE(checked.ok()) << to_utf8(name);
    EXPECT_EQ(checked.failure().text(), u"The template name leaves the catalogue folder: " + name);
  }
}

}  // namespace
}  // namespace morvex
