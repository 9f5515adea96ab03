/*
 * Checks how derive_part_naming makes the folders, stamps and file names of a new part from the
 * download path, the template name, the order code, the clock and the host's work part. The table
 * compares complete results, while the later tests take order_stem_of by itself, the search for a
 * free name, and a platform that cannot convert a path. The file of the work part is asked from
 * its root occurrence if it has one, otherwise from the part itself. A name counts as taken when
 * the session has a part under it or a file exists there, and a number is then added.
 */
#include "partgen/part_naming.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MemoryPlatform;
using morvex::testing::MockHost;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

constexpr tag_t kWorkPart = 7;

// A clock that moves on by a second at every reading, so that stamps taken
// from two readings would not match.
class TickingPlatform : public MemoryPlatform {
 public:
  // The first reading is exactly the time the test has set, since the clock moves only after the
  // copy is taken. The second is not carried into the minute, which is enough while one reading is
  // allowed.
  LocalTime local_time() override {
    ++readings;
    LocalTime reading = now;
    ++now.second;
    return reading;
  }
  int readings = 0;
};

// The root occurrence decides which host query delivers work_part_file. The label becomes the test
// name once everything but letters and digits is dropped, so two labels must differ in those.
struct NamingCase {
  const char* label;
  std::u16string download_path;
  std::u16string template_name;
  std::u16string order_code;
  tag_t root_occurrence;
  std::u16string work_part_file;
  LocalTime now;
  PartNaming expected;
};

// Each stamp part takes two digits: month 1 and day 7 give "0107", and 9:30:05 gives "093005". The
// year is in neither stamp.
const LocalTime kJan7{2026, 1, 7, 9, 30, 5, 0};
// One-digit values throughout give "0305" and "080409". The 999 at the end must not round the
// second up.
const LocalTime kMar5{2031, 3, 5, 8, 4, 9, 999};

// All ten parameters have the same type, so the compiler does not notice two that are swapped; the
// table rows must keep to this order.
PartNaming expected(std::u16string download_dir, std::u16string template_path,
                    std::u16string assembly_dir, std::u16string date_stamp,
                    std::u16string time_stamp, std::u16string order_stem,
                    std::u16string new_part_path, std::u16string instance_name,
                    std::u16string clone_suffix, std::u16string template_base) {
  PartNaming naming;
  naming.download_dir = std::move(download_dir);
  naming.template_path = std::move(template_path);
  naming.assembly_dir = std::move(assembly_dir);
  naming.date_stamp = std::move(date_stamp);
  naming.time_stamp = std::move(time_stamp);
  naming.order_stem = std::move(order_stem);
  naming.new_part_path = std::move(new_part_path);
  naming.instance_name = std::move(instance_name);
  naming.clone_suffix = std::move(clone_suffix);
  naming.template_base = std::move(template_base);
  return naming;
}

// A code of up to 14 characters is joined to the stamps by an underscore. A longer one is cut to
// 14 and joined by three dots: ABCDEFGHIJKLMNO gives Zu_ABCDEFGHIJKLMN...0107093005. The folder
// keeps its closing backslash and the path adds another, hence the doubled one. A path without a
// backslash yields a lone backslash as its folder. The clone suffix has its underscore in each
// row, even where the part name has dots.
const NamingCase kNamingCases[] = {
    {"worked example", u"D:\\Cat\\Dl\\item.dat", u"Tpl\\PLATE", u"PL-100-50", NULL_TAG,
     u"C:\\Dozo\\A01\\top.prt", kJan7,
     expected(u"D:\\Cat\\Dl\\", u"D:\\Cat\\Dl\\Tpl\\PLATE.prt", u"C:\\Dozo\\A01\\", u"0107",
              u"093005", u"PL-100-50", u"C:\\Dozo\\A01\\\\Zu_PL-100-50_0107093005.prt",
              u"Zu_PL-100-50_0107093005", u"_0107093005", u"PLATE")},
    {"long code with a backslash", u"D:\\Cat\\Dl\\item.dat", u"Tpl\\PLATE", u"ABCDEFGHIJ\\KLMNOP",
     NULL_TAG, u"C:\\Dozo\\A01\\top.prt", kJan7,
     expected(u"D:\\Cat\\Dl\\", u"D:\\Cat\\Dl\\Tpl\\PLATE.prt", u"C:\\Dozo\\A01\\", u"0107",
              u"093005", u"ABCDEFGHIJ_KLM", u"C:\\Dozo\\A01\\\\Zu_ABCDEFGHIJ_KLM...0107093005.prt",
              u"Zu_ABCDEFGHIJ_KLM...0107093005", u"_0107093005", u"PLATE")},
    {"14 characters", u"D:\\Dl\\x.dat", u"PIN", u"ABCDEFGHIJKLMN", NULL_TAG, u"C:\\A\\top.prt",
     kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\PIN.prt", u"C:\\A\\", u"0107", u"093005", u"ABCDEFGHIJKLMN",
              u"C:\\A\\\\Zu_ABCDEFGHIJKLMN_0107093005.prt", u"Zu_ABCDEFGHIJKLMN_0107093005",
              u"_0107093005", u"PIN")},
    {"15 characters", u"D:\\Dl\\x.dat", u"PIN", u"ABCDEFGHIJKLMNO", NULL_TAG, u"C:\\A\\top.prt",
     kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\PIN.prt", u"C:\\A\\", u"0107", u"093005", u"ABCDEFGHIJKLMN",
              u"C:\\A\\\\Zu_ABCDEFGHIJKLMN...0107093005.prt", u"Zu_ABCDEFGHIJKLMN...0107093005",
              u"_0107093005", u"PIN")},
    {"empty order code", u"D:\\Dl\\x.dat", u"PIN", u"", NULL_TAG, u"C:\\A\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\PIN.prt", u"C:\\A\\", u"0107", u"093005", u"",
              u"C:\\A\\\\Zu__0107093005.prt", u"Zu__0107093005", u"_0107093005", u"PIN")},
    {"characters a file name forbids", u"D:\\Dl\\x.dat", u"PIN", u"A/B:C*D?E", NULL_TAG,
     u"C:\\A\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\PIN.prt", u"C:\\A\\", u"0107", u"093005", u"A_B_C_D_E",
              u"C:\\A\\\\Zu_A_B_C_D_E_0107093005.prt", u"Zu_A_B_C_D_E_0107093005", u"_0107093005",
              u"PIN")},
    {"leading zeros", u"D:\\Dl\\x.dat", u"PIN", u"P1", NULL_TAG, u"C:\\A\\top.prt", kMar5,
     expected(u"D:\\Dl\\", u"D:\\Dl\\PIN.prt", u"C:\\A\\", u"0305", u"080409", u"P1",
              u"C:\\A\\\\Zu_P1_0305080409.prt", u"Zu_P1_0305080409", u"_0305080409", u"PIN")},
    {"no backslash in either path", u"item.dat", u"Tpl\\PIN", u"P1", NULL_TAG, u"top.prt", kJan7,
     expected(u"\\", u"\\Tpl\\PIN.prt", u"\\", u"0107", u"093005", u"P1",
              u"\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"PIN")},
    {"empty work part name, slashes are no separators", u"D:/Dl/x.dat", u"PIN", u"P1", NULL_TAG,
     u"", kJan7,
     expected(u"\\", u"\\PIN.prt", u"\\", u"0107", u"093005", u"P1", u"\\\\Zu_P1_0107093005.prt",
              u"Zu_P1_0107093005", u"_0107093005", u"PIN")},
    {"template several folders deep, root occurrence", u"D:\\Dl\\x.dat", u"Ej\\Pins\\EP-6", u"P1",
     42, u"E:\\Asm\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\Ej\\Pins\\EP-6.prt", u"E:\\Asm\\", u"0107", u"093005", u"P1",
              u"E:\\Asm\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"EP-6")},
    // Windows reads a slash in the template name as a separator: the copy
    // the host writes is named after the last of either.
    {"template in folders written with slashes", u"D:\\Dl\\x.dat", u"Ej/Pins/EP-6", u"P1", NULL_TAG,
     u"E:\\Asm\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\Ej/Pins/EP-6.prt", u"E:\\Asm\\", u"0107", u"093005", u"P1",
              u"E:\\Asm\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"EP-6")},
    {"template behind a slash after a backslash", u"D:\\Dl\\x.dat", u"Ej\\Pins/EP-6", u"P1",
     NULL_TAG, u"E:\\Asm\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\Ej\\Pins/EP-6.prt", u"E:\\Asm\\", u"0107", u"093005", u"P1",
              u"E:\\Asm\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"EP-6")},
    // The host receives the name in the code page, whose best fit makes a
    // full-width backslash a separator.
    {"template behind a full-width backslash", u"D:\\Dl\\x.dat", u"Ej\uFF3CEP-6", u"P1", NULL_TAG,
     u"E:\\Asm\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\Ej\uFF3CEP-6.prt", u"E:\\Asm\\", u"0107", u"093005", u"P1",
              u"E:\\Asm\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"EP-6")},
    {"template behind a backslash after a slash", u"D:\\Dl\\x.dat", u"Ej/Pins\\EP-6", u"P1",
     NULL_TAG, u"E:\\Asm\\top.prt", kJan7,
     expected(u"D:\\Dl\\", u"D:\\Dl\\Ej/Pins\\EP-6.prt", u"E:\\Asm\\", u"0107", u"093005", u"P1",
              u"E:\\Asm\\\\Zu_P1_0107093005.prt", u"Zu_P1_0107093005", u"_0107093005", u"EP-6")},
};

// Comparing field by field makes a failure name the field. A field added to PartNaming needs a
// line here and in expected(), or a wrong value passes unnoticed.
void expect_same_naming(const PartNaming& actual, const PartNaming& wanted) {
  EXPECT_EQ(actual.download_dir, wanted.download_dir);
  EXPECT_EQ(actual.template_path, wanted.template_path);
  EXPECT_EQ(actual.assembly_dir, wanted.assembly_dir);
  EXPECT_EQ(actual.date_stamp, wanted.date_stamp);
  EXPECT_EQ(actual.time_stamp, wanted.time_stamp);
  EXPECT_EQ(actual.order_stem, wanted.order_stem);
  EXPECT_EQ(actual.new_part_path, wanted.new_part_path);
  EXPECT_EQ(actual.instance_name, wanted.instance_name);
  EXPECT_EQ(actual.clone_suffix, wanted.clone_suffix);
  EXPECT_EQ(actual.template_base, wanted.template_base);
}

class PartNamingTable : public ::testing::TestWithParam<NamingCase> {};

TEST_P(PartNamingTable, DerivesEveryNameFromOneClockReading) {
  const NamingCase& c = GetParam();
  StrictMock<MockHost> host;
  TickingPlatform platform;
  // The clock must be set before the call, because the expected stamps are worked out from this
  // time.
  platform.now = c.now;
  {
    // The sequence takes in the expectations made inside this block, and they stay ordered after
    // it closes.
    InSequence in_order;
    EXPECT_CALL(host, ask_work_part()).WillOnce(Return(kWorkPart));
    EXPECT_CALL(host, ask_root_part_occ(kWorkPart)).WillOnce(Return(c.root_occurrence));
    // Only the query that fits the case is expected, so asking the other one, or both, fails on
    // the strict mock.
    if (c.root_occurrence != NULL_TAG) {
      EXPECT_CALL(host, ask_component_part_file(c.root_occurrence))
          .WillOnce(Return(c.work_part_file));
    } else {
      EXPECT_CALL(host, ask_part_name(kWorkPart)).WillOnce(Return(c.work_part_file));
    }
    // The session knows no part under the first name, and the platform holds no file there, so the
    // name is taken without a number.
    EXPECT_CALL(host, ask_part_tag(c.expected.new_part_path)).WillOnce(Return(NULL_TAG));
  }

  const NamingResult result =
      derive_part_naming(host, platform, c.download_path, c.template_name, c.order_code);

  EXPECT_EQ(result.work_part, kWorkPart);
  // Date and time stamp must come from the same reading; two readings around midnight could join
  // one day's date to the next day's time.
  EXPECT_EQ(platform.readings, 1);
  expect_same_naming(result.naming, c.expected);
  // The disk is asked once, for the full path with its extension. The path is recorded as narrow
  // text, hence the conversion.
  EXPECT_EQ(platform.existence_tests, std::vector<std::string>{to_utf8(c.expected.new_part_path)});
}

INSTANTIATE_TEST_SUITE_P(Naming, PartNamingTable, ::testing::ValuesIn(kNamingCases),
                         [](const auto& info) {
                           // GoogleTest allows no spaces or punctuation in a parameter name, so
                           // "14 characters" becomes "14characters".
                           std::string name;
                           for (const char* p = info.param.label; *p; ++p) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

TEST(OrderStem, MakesEveryForbiddenCharacterAnUnderscoreAfterTheCut) {
  // Both separators are in the list, so an order code can never lead the new part into another
  // folder.
  const std::u16string forbidden = u"\\/:*?\"<>|";
  for (char16_t unit : forbidden) {
    EXPECT_EQ(order_stem_of(std::u16string(u"A") + unit + u"B"), u"A_B") << to_utf8({&unit, 1});
  }
  // The zero unit is appended as a single character, so it does not end the string, and the stem
  // keeps all three units.
  for (char16_t unit : {char16_t{0x0000}, char16_t{0x0001}, char16_t{0x0009}, char16_t{0x001F}}) {
    EXPECT_EQ(order_stem_of(std::u16string(u"A") + unit + u"B"), u"A_B") << int{unit};
  }
  // Allowed characters pass, letter case and length kept.
  EXPECT_EQ(order_stem_of(u"a b-c.d_e(f)"), u"a b-c.d_e(f)");
  // Replacement stops below the space character: 0x1F is replaced, while 0x7F and units beyond
  // ASCII pass.
  EXPECT_EQ(order_stem_of(u"\u00E9\u4E2D\u007F"), u"\u00E9\u4E2D\u007F");
  // The 14th character is replaced; the 15th is cut away before it matters.
  EXPECT_EQ(order_stem_of(u"ABCDEFGHIJKLM/"), u"ABCDEFGHIJKLM_");
  // The stem carries no sign that it was cut; the three dots come in only when the part name is
  // composed.
  EXPECT_EQ(order_stem_of(u"ABCDEFGHIJKLMN:xyz"), u"ABCDEFGHIJKLMN");
}

// Taken names: a file on disk or a part loaded in the session.
class FreeNameSearch : public ::testing::Test {
 protected:
  // These are defaults, not expectations: a work part without a root occurrence, in C:\A\, and a
  // session with nothing loaded. Each test then changes only what it is about.
  FreeNameSearch() {
    ON_CALL(host, ask_work_part()).WillByDefault(Return(kWorkPart));
    ON_CALL(host, ask_root_part_occ(_)).WillByDefault(Return(NULL_TAG));
    ON_CALL(host, ask_part_name(kWorkPart)).WillByDefault(Return(u"C:\\A\\top.prt"));
    ON_CALL(host, ask_part_tag(_)).WillByDefault(Return(NULL_TAG));
  }
  NamingResult derive() {
    return derive_part_naming(host, platform, u"D:\\Dl\\x.dat", u"PIN", u"P1");
  }

  ::testing::NiceMock<MockHost> host;
  MemoryPlatform platform;
  // The stamps in this name come from the clock MemoryPlatform starts with, which these tests do
  // not set; another starting time there would break them. The extension is left off so that a
  // number can be put before it.
  const std::u16string base = u"C:\\A\\\\Zu_P1_0107093005";
};

TEST_F(FreeNameSearch, AFileUnderTheNameTakesTheNextNumber) {
  platform.add_file(base + u".prt", "part");
  const NamingResult result = derive();
  // The name without a number counts as the first, so numbering starts at 2.
  EXPECT_EQ(result.naming.new_part_path, base + u"_2.prt");
  EXPECT_EQ(result.naming.instance_name, u"Zu_P1_0107093005_2");
  // The number belongs to the new part alone. The clone suffix keeps the bare stamps, since it
  // names the template's copy.
  EXPECT_EQ(result.naming.clone_suffix, u"_0107093005");
}

TEST_F(FreeNameSearch, ALoadedPartAndAFileTakeTwoNumbers) {
  // gMock tries the newest matching expectation first, so the general one has to come before the
  // special one. The other way round it would answer for the base name too, and the loaded part
  // would never be seen.
  EXPECT_CALL(host, ask_part_tag(_)).WillRepeatedly(Return(NULL_TAG));
  EXPECT_CALL(host, ask_part_tag(base + u".prt")).WillOnce(Return(31));
  platform.add_file(base + u"_2.prt", "part");
  // The base name falls to the loaded part 31 and _2 to the file, which leaves _3 as the first
  // free name.
  const NamingResult result = derive();
  EXPECT_EQ(result.naming.new_part_path, base + u"_3.prt");
  EXPECT_EQ(result.naming.instance_name, u"Zu_P1_0107093005_3");
}

class FailingConversionPlatform : public MemoryPlatform {
 public:
  // Every conversion fails, so no path can be put into the narrow form the existence test takes.
  std::optional<std::string> to_ansi(std::u16string_view) override { return std::nullopt; }
};

TEST(FreeNameSearchConversion, AFailedConversionCountsAsNoFile) {
  ::testing::NiceMock<MockHost> host;
  FailingConversionPlatform platform;
  // The work part and its root occurrence are left to the mock's default answers, so the name is
  // given for whatever tag is asked.
  ON_CALL(host, ask_part_name(_)).WillByDefault(Return(u"C:\\A\\top.prt"));
  // Exactly one look into the session shows that the first name was accepted and the search did
  // not go on.
  EXPECT_CALL(host, ask_part_tag(_)).WillOnce(Return(NULL_TAG));
  const NamingResult result = derive_part_naming(host, platform, u"D:\\Dl\\x.dat", u"PIN", u"P1");
  EXPECT_EQ(result.naming.new_part_path, u"C:\\A\\\\Zu_P1_0107093005.prt");
  // The disk was not asked at all, so only the session's answer decided.
  EXPECT_TRUE(platform.existence_tests.empty());
}

}  // namespace
}  // namespace morvex
