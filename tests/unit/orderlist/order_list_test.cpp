#include "orderlist/order_list.h"

#include <gtest/gtest.h>

#include <string>

#include "assembly_host.h"
#include "common/text.h"
#include "orderlist/order_list_csv.h"

namespace morvex {
namespace {

using testing::AssemblyHost;

constexpr tag_t kMould = 1;
constexpr tag_t kPlate = 2;   // a sub-assembly that no import made
constexpr tag_t kPin = 3;     // an import's part
constexpr tag_t kBush = 4;    // another
constexpr tag_t kCavity = 5;  // a plain part
constexpr tag_t kStop = 6;    // an import's part, one level deeper still

// The mould: the plate placed twice, four pins and a holder with a stop in
// each plate, two bushes and the cavity in the mould itself.
void build_mould(AssemblyHost& host) {
  host.displayed = kMould;
  host.catalogue_part(kPin, u"EJP-6-150");
  host.catalogue_part(kBush, u"BUSH-12", u"Guide bush");
  host.catalogue_part(kStop, u"STOP-8", u"Stop pin");
  const tag_t root = host.root_of(kMould);
  for (int plate = 0; plate < 2; ++plate) {
    const tag_t placed = host.place(root, kPlate);
    for (int pin = 0; pin < 4; ++pin) host.place(placed, kPin);
    const tag_t holder = host.place(placed, kCavity);
    host.place(holder, kStop);
  }
  host.place(root, kBush);
  host.place(root, kBush);
  host.place(root, kCavity);
}

TEST(CollectOrderList, CountsEveryOccurrenceThroughNestedAndRepeatedSubAssemblies) {
  AssemblyHost host;
  build_mould(host);
  const OrderList list = collect_order_list(host, kMould);
  ASSERT_EQ(list.lines.size(), 3u);
  EXPECT_EQ(list.lines[0].order_code, u"BUSH-12");
  EXPECT_EQ(list.lines[0].part_name, u"Guide bush");
  EXPECT_EQ(list.lines[0].quantity, 2);
  EXPECT_EQ(list.lines[1].order_code, u"EJP-6-150");
  EXPECT_EQ(list.lines[1].quantity, 8);
  EXPECT_EQ(list.lines[1].brand, u"Meusburger");
  EXPECT_EQ(list.lines[1].material, u"1.2210");
  EXPECT_EQ(list.lines[1].delivery, u"ex stock");
  EXPECT_EQ(list.lines[2].order_code, u"STOP-8");
  EXPECT_EQ(list.lines[2].quantity, 2);
  EXPECT_EQ(list.parts, 12);
  EXPECT_EQ(list.not_loaded, 0);
  // Each part's attributes are read once, however often it occurs.
  EXPECT_EQ(host.reads[kPlate], 1);
  EXPECT_EQ(host.reads[kCavity], 1);
  EXPECT_EQ(host.reads[kPin], 5);  // the order code and the four other data
}

TEST(CollectOrderList, GroupsPartsOfOneOrderCodeAndSkipsWhatNoImportMade) {
  AssemblyHost host;
  host.displayed = kMould;
  const tag_t root = host.root_of(kMould);
  // Two parts of one item (imported twice), the first found giving the data.
  host.catalogue_part(10, u"EJP-6-150", u"first");
  host.catalogue_part(11, u"EJP-6-150", u"second");
  host.attributes[12] = {{"Zu_Order", u""}, {"Zu_PartName", u"empty order code"}};
  host.attributes[13] = {{"Zu_PartName", u"no order code"}};
  host.place(root, 11);
  host.place(root, 10);
  host.place(root, 12);
  host.place(root, 13);
  const OrderList list = collect_order_list(host, kMould);
  ASSERT_EQ(list.lines.size(), 1u);
  EXPECT_EQ(list.lines[0].quantity, 2);
  EXPECT_EQ(list.parts, 2);
}

TEST(CollectOrderList, CountsOccurrencesWhosePartIsNotLoadedApart) {
  AssemblyHost host;
  build_mould(host);
  const tag_t unloaded = host.place(host.root_of(kMould), NULL_TAG);
  host.place(unloaded, kPin);  // not reached: NX shows nothing below it
  const OrderList list = collect_order_list(host, kMould);
  EXPECT_EQ(list.parts, 12);
  EXPECT_EQ(list.not_loaded, 1);
}

// A read NX refuses leaves the part's occurrences out, counted apart, so
// that the designer is told the list is short rather than ordering too few.
TEST(CollectOrderList, CountsOccurrencesWhoseAttributesNxRefusedApart) {
  for (const char* refused : {"Zu_Order", "Zu_Delivery"}) {
    SCOPED_TRACE(refused);
    AssemblyHost host;
    build_mould(host);
    host.refused_reads.insert({kPin, refused});
    const OrderList list = collect_order_list(host, kMould);
    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[0].order_code, u"BUSH-12");
    EXPECT_EQ(list.lines[1].order_code, u"STOP-8");
    EXPECT_EQ(list.parts, 4);
    EXPECT_EQ(list.unread, 8);
  }
}

TEST(CollectOrderList, APartWithoutComponentsHoldsNone) {
  AssemblyHost host;
  host.displayed = kPin;
  host.catalogue_part(kPin, u"EJP-6-150");
  const OrderList list = collect_order_list(host, kPin);
  EXPECT_TRUE(list.lines.empty());
  EXPECT_EQ(list.parts, 0);
}

TEST(OrderListCsv, WritesBomHeaderAndRowsQuotedAsRfc4180Says) {
  OrderList list;
  list.lines.push_back({u"A,1", u"say \"hi\"", u"line\nbreak", u"cr\rhere", u"plain", 3});
  list.lines.push_back({u"\u00c4-\u4e2d", u"", u"", u"", u"", 12});
  const std::string expected =
      "\xEF\xBB\xBF"
      "Order code,Part name,Brand,Material,Delivery,Quantity\r\n"
      "\"A,1\",\"say \"\"hi\"\"\",\"line\nbreak\",\"cr\rhere\",plain,3\r\n"
      "\xC3\x84-\xE4\xB8\xAD,,,,,12\r\n";
  EXPECT_EQ(order_list_csv(list), expected);
}

}  // namespace
}  // namespace morvex
