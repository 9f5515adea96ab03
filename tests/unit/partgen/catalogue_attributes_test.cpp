/*
 * Checks which attributes write_catalogue_attributes gives a new part, in which order and through
 * which host call. The mocked host records each write in one list and answers from a table of
 * refusals, so a test sets the tail fields and refusals first, calls write and then compares the
 * list. The remaining tests cover how a long parameter list is cut into numbered chunks and how
 * refused attributes are put into words.
 */
#include "partgen/catalogue_attributes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "mock_host.h"

namespace morvex {
namespace {

using morvex::testing::MockHost;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::StrictMock;

constexpr tag_t kNewPart = 11;

// One attribute as the host received it: the overload says how the title
// came ("fixed" literal or "composed" wide text) and of which type it is.
struct Written {
  std::string how;
  std::string title;
  std::string value;
  // The way counts as much as title and value: a right title sent through the wrong overload is a
  // mismatch.
  bool operator==(const Written& other) const {
    return how == other.how && title == other.title && value == other.value;
  }
};

// GoogleTest finds this through the type of its argument, so it must stay in the namespace of
// Written. Without it a mismatch is printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Written& w) {
  return out << w.how << " " << w.title << "=" << w.value;
}

class CatalogueAttributes : public ::testing::Test {
 protected:
  // The typed matchers tell the two text overloads apart. The actions look at the refusals when
  // they are called, so a test may change them after this. A write to a part other than kNewPart
  // matches nothing and fails.
  CatalogueAttributes() {
    EXPECT_CALL(host, assign_text_attribute(kNewPart, ::testing::Matcher<const char*>(_), _))
        .WillRepeatedly(Invoke([this](tag_t, const char* title, const std::u16string& value) {
          // Recorded before the answer is looked up, so a refused write is in the list too.
          written.push_back({"fixed text", title, to_utf8(value)});
          return answer_to(title);
        }));
    EXPECT_CALL(host,
                assign_text_attribute(kNewPart, ::testing::Matcher<const std::u16string&>(_), _))
        .WillRepeatedly(
            Invoke([this](tag_t, const std::u16string& title, const std::u16string& value) {
              written.push_back({"composed text", to_utf8(title), to_utf8(value)});
              return answer_to(to_utf8(title));
            }));
    EXPECT_CALL(host, assign_integer_attribute(kNewPart, _, _))
        .WillRepeatedly(Invoke([this](tag_t, const char* title, int value) {
          written.push_back({"fixed integer", title, std::to_string(value)});
          return answer_to(title);
        }));
  }
  // Each call expects one question for the root occurrence. NULL_TAG makes the new part a plain
  // part, another tag an assembly.
  std::vector<RefusedAttribute> write(const std::u16string& parameter_list,
                                      tag_t root_occurrence = NULL_TAG) {
    EXPECT_CALL(host, ask_root_part_occ(kNewPart)).WillOnce(Return(root_occurrence));
    return write_catalogue_attributes(host, kNewPart, u"PL-100/50", parameter_list, tail);
  }
  // A title that is not in the table is accepted with 0.
  int answer_to(const std::string& title) const {
    const auto found = refusing.find(title);
    return found == refusing.end() ? 0 : found->second;
  }

  StrictMock<MockHost> host;
  std::vector<Written> written;
  std::map<std::string, int> refusing;  // title, the host's answer
  // The delivery is empty on purpose: its attribute must be written all the same.
  TailFields tail{u"isset", u"type", u"photo.jpg", u"Plate", u"Brand", u"1.2311", u""};
};

TEST_F(CatalogueAttributes, WritesTheTwelveKindsInOrder) {
  // The list has 26 units and fits into one chunk. Eleven rows do not depend on its length, so k
  // chunks make 11 + k rows, here 12.
  write(u"%Type=PL;L=40;AddinType=0%");
  const std::vector<Written> wanted = {
      {"fixed text", "Zu_Order", "PL-100/50"},
      {"composed text", "Zu_ParaList_1", "%Type=PL;L=40;AddinType=0%"},
      {"fixed integer", "Zu_ParaListNum", "1"},
      {"fixed text", "Zu_Photo", "photo.jpg"},
      {"fixed text", "Zu_PartName", "Plate"},
      {"fixed text", "Zu_Brand", "Brand"},
      {"fixed text", "Zu_Material", "1.2311"},
      {"fixed text", "Zu_Delivery", ""},
      {"fixed text", "Zu_ISSET", "isset"},
      {"fixed text", "ZU_TYPE", "type"},
      {"fixed text", "Zu_BOMTYPE", "7"},
      {"fixed text", "Zu_isAssem", "0"},
  };
  EXPECT_EQ(written, wanted);
}

// What the host refuses is missing, the rest is still written, and the
// designer is told which and why.
TEST_F(CatalogueAttributes, AnswersWhatTheHostRefusedAndWhy) {
  // The photo and the first chunk both get the answer 4, but only the photo is over 132
  // characters, so only its reason speaks of the length.
  tail.photo = std::u16string(140, u'p');
  refusing = {{"Zu_Photo", 4}, {"Zu_ParaList_1", 4}, {"Zu_ParaListNum", 7}};
  const std::vector<RefusedAttribute> refused = write(u"%Type=PL;AddinType=0%");
  EXPECT_EQ(written.size(), 12u) << "every row is still written";
  ASSERT_EQ(refused.size(), 3u);
  // Refusals come in the order of writing, not in that of the table, which sorts Zu_ParaListNum
  // first.
  EXPECT_EQ(refused[0].title, u"Zu_ParaList_1");
  EXPECT_EQ(refused[0].why, u"NX answered 4");
  EXPECT_EQ(refused[1].title, u"Zu_ParaListNum");
  EXPECT_EQ(refused[1].why, u"NX answered 7");
  EXPECT_EQ(refused[2].title, u"Zu_Photo");
  EXPECT_EQ(refused[2].why, u"its text has 140 characters, more than the 132 NX takes");
  EXPECT_EQ(refused_attributes_message({refused[2]}),
            u"The new part is saved without the attribute Zu_Photo: its text has 140 "
            u"characters, more than the 132 NX takes.");
  // Two or more are counted and listed with their reasons in brackets; a single one above is told
  // in a plain sentence.
  EXPECT_EQ(refused_attributes_message({refused[0], refused[1]}),
            u"The new part is saved without 2 attributes: Zu_ParaList_1 (NX answered 4); "
            u"Zu_ParaListNum (NX answered 7).");

  written.clear();
  refusing.clear();
  // The photo still has 140 characters here. What the host answers decides, and the length only
  // explains a refusal.
  EXPECT_TRUE(write(u"%Type=PL;AddinType=0%").empty());
}

TEST_F(CatalogueAttributes, AnAssemblyIsMarked) {
  write(u"%Type=PL;AddinType=0%", 29);
  ASSERT_FALSE(written.empty());
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(written.back(), (Written{"fixed text", "Zu_isAssem", "1"}));
}

TEST_F(CatalogueAttributes, CutsTheListInto65UnitChunks) {
  const struct {
    std::size_t length;
    std::vector<std::size_t> chunk_lengths;
  } cases[] = {
      {65, {65}},
      {66, {65, 1}},
      {130, {65, 65}},
      {131, {65, 65, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    written.clear();
    std::u16string list;
    // The letters repeat every 26 units, so the second chunk starts with n and not a, and chunks
    // that were swapped or cut at the wrong place would show.
    for (std::size_t i = 0; i < c.length; ++i) list.push_back(u'a' + i % 26);
    write(list);

    std::vector<Written> wanted;
    std::size_t from = 0;
    for (std::size_t n = 0; n < c.chunk_lengths.size(); ++n) {
      wanted.push_back({"composed text", "Zu_ParaList_" + std::to_string(n + 1),
                        to_utf8(list.substr(from, c.chunk_lengths[n]))});
      from += c.chunk_lengths[n];
    }
    wanted.push_back({"fixed integer", "Zu_ParaListNum", std::to_string(c.chunk_lengths.size())});
    // Guards the iterators below. The extra row is the order code, which comes before the chunks
    // and is skipped: for 131 units, rows 1 to 4 are compared, three chunks and their number.
    ASSERT_GE(written.size(), wanted.size() + 1);
    EXPECT_EQ(std::vector<Written>(written.begin() + 1, written.begin() + 1 + wanted.size()),
              wanted);
  }
}

TEST(ParameterChunks, CountsUtf16UnitsAndJoinBackToTheList) {
  // 40 characters outside the BMP: 80 units, cut after the 65th unit.
  std::u16string list;
  // The first 32 characters fill 64 units, so the first cut falls inside the 33rd. A chunk alone
  // may hold half a character; only the joined text must equal the list.
  for (int i = 0; i < 40; ++i) list += u"\U0001F600";
  list += std::u16string(600, u'x');
  std::vector<int> numbers;
  std::u16string joined;
  const int count = for_each_parameter_chunk(list, [&](int number, std::u16string_view chunk) {
    numbers.push_back(number);
    joined += chunk;
    EXPECT_LE(chunk.size(), kParameterChunkLength);
  });
  // Ten full chunks take 650 units and the eleventh the last 30.
  EXPECT_EQ(count, 11);  // 680 units
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(joined, list);
  // An empty list has no chunk, so the callback must not run at all.
  EXPECT_EQ(for_each_parameter_chunk(u"", [](int, std::u16string_view) { FAIL(); }), 0);
}

}  // namespace
}  // namespace morvex
