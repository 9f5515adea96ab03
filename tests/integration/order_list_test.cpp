// The order list button through morvex-host: the mould displayed, its
// catalogue parts counted at every level, the list saved through the
// console's save dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

// A part an import made, with the catalogue data it writes.
std::string catalogue_part(const std::string& order_code, const std::string& name) {
  return R"({"expressions": [], "components": [], "attributes": [
    {"title": "Zu_Order", "type": "text", "value": ")" +
         order_code + R"("},
    {"title": "Zu_PartName", "type": "text", "value": ")" +
         name + R"("},
    {"title": "Zu_Brand", "type": "text", "value": "Vozi"},
    {"title": "Zu_Material", "type": "text", "value": "1.2210"},
    {"title": "Zu_Delivery", "type": "text", "value": "3 days"}]})";
}

std::string component(const std::string& part, const std::string& instance) {
  return R"({"part": ")" + part + R"(", "instance_name": ")" + instance + R"("})";
}

// The plate holds four pins and a holder with a stop; the mould holds the
// plate twice, two bushes and the cavity.
void write_mould(const Scratch& scratch) {
  scratch.write("mould/pin.prt", catalogue_part("EJP-6-150", "Ejector pin, 6 x 150"));
  scratch.write("mould/bush.prt", catalogue_part("BUSH-12", "Guide bush \\\"short\\\""));
  scratch.write("mould/stop.prt", catalogue_part("STOP-8", "Stop pin"));
  scratch.write("mould/cavity.prt", R"({"expressions": [], "attributes": [], "components": []})");
  scratch.write("mould/holder.prt", R"({"expressions": [], "attributes": [], "components": [)" +
                                        component("stop.prt", "STOP") + "]}");
  scratch.write("mould/plate.prt",
                R"({"expressions": [], "attributes": [], "components": [)" +
                    component("pin.prt", "P1") + "," + component("pin.prt", "P2") + "," +
                    component("pin.prt", "P3") + "," + component("pin.prt", "P4") + "," +
                    component("holder.prt", "HOLDER") + "]}");
  scratch.write("mould/top.prt",
                R"({"expressions": [], "attributes": [], "components": [)" +
                    component("plate.prt", "PLATE_A") + "," + component("plate.prt", "PLATE_B") +
                    "," + component("bush.prt", "B1") + "," + component("bush.prt", "B2") + "," +
                    component("cavity.prt", "CAVITY") + "]}");
}

const char kExpectedList[] =
    "\xEF\xBB\xBF"
    "Order code,Part name,Brand,Material,Delivery,Quantity\r\n"
    "BUSH-12,\"Guide bush \"\"short\"\"\",Vozi,1.2210,3 days,2\r\n"
    "EJP-6-150,\"Ejector pin, 6 x 150\",Vozi,1.2210,3 days,8\r\n"
    "STOP-8,Stop pin,Vozi,1.2210,3 days,2\r\n";

class OrderList : public ::testing::Test {
 protected:
  void SetUp() override { write_mould(scratch); }
  // The plate, a sub-assembly of the displayed mould, is the work part.
  HostRun run(const std::string& answers, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--display",       "mould/top.prt", "--work",
                                          "mould/plate.prt", "--param",       "MORVEX_ORDER_LIST"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return scratch.run(arguments, answers);
  }
  std::string offered() const { return windows_path(scratch.path("mould/top_order.csv")); }
  Scratch scratch;
};

TEST_F(OrderList, CountsTheDisplayedMouldAtEveryLevelAndSavesUnderTheOfferedName) {
  const std::vector<std::string> before = scratch.files_in("mould");
  const HostRun run = this->run("\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(run.printed("[save dialog] Save Morvex Order List")) << run.output;
  EXPECT_TRUE(run.printed("  file name: " + offered())) << run.output;
  EXPECT_EQ(scratch.read("mould/top_order.csv"), kExpectedList);
  EXPECT_TRUE(run.printed("Morvex wrote the order list of 3 order codes and 12 parts to " +
                          offered() + "."))
      << run.output;
  // That one file and nothing else.
  std::vector<std::string> after = scratch.files_in("mould");
  std::vector<std::string> expected = before;
  expected.push_back("top_order.csv");
  EXPECT_THAT(after, ::testing::UnorderedElementsAreArray(expected));
  EXPECT_EQ(run.count("UF_PART_save"), 0);
  EXPECT_EQ(run.count("UF_ATTR_assign"), 0);
  EXPECT_EQ(run.count("UF_ASSEM_add_part_to_assembly"), 0);
}

TEST_F(OrderList, AsksBeforeReplacingAndKeepsTheFileWhenTheDesignerSaysNo) {
  scratch.write("mould/top_order.csv", "an older list");
  const HostRun kept = this->run("\nno\ncancel\n");
  EXPECT_TRUE(kept.printed("already exists. Do you want to replace it?")) << kept.output;
  EXPECT_EQ(scratch.read("mould/top_order.csv"), "an older list");
  EXPECT_TRUE(kept.printed("Morvex wrote no order list: the save dialog was cancelled."))
      << kept.output;
  const HostRun replaced = this->run("\nyes\n");
  EXPECT_EQ(scratch.read("mould/top_order.csv"), kExpectedList) << replaced.output;
}

TEST_F(OrderList, ARefusedWriteChangesNothingAndSaysWhy) {
  // A link where the list would go: the designer agrees to replace it, but
  // the write takes nothing but a file.
  std::filesystem::create_symlink("elsewhere.csv", scratch.path("mould/top_order.csv"));
  const HostRun run = this->run("\nyes\n");
  EXPECT_TRUE(run.printed("Morvex wrote no order list: " + offered() +
                          " could not be written (something other than a file is there)."))
      << run.output;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("mould/top_order.csv")));
  EXPECT_FALSE(std::filesystem::exists(scratch.path("mould/elsewhere.csv")));
}

TEST_F(OrderList, AnAssemblyWithoutCataloguePartsSaysSoAndShowsNoDialog) {
  const HostRun run =
      scratch.run({"--work", "mould/holder.prt", "--param", "MORVEX_ORDER_LIST"}, "");
  // The holder's stop is a catalogue part; the cavity holds nothing.
  EXPECT_TRUE(run.printed("[save dialog]")) << run.output;
  const HostRun empty =
      scratch.run({"--work", "mould/cavity.prt", "--param", "MORVEX_ORDER_LIST"}, "");
  EXPECT_FALSE(empty.printed("[save dialog]")) << empty.output;
  EXPECT_TRUE(
      empty.printed("The displayed assembly holds no catalogue parts: Morvex wrote no order list."))
      << empty.output;
  EXPECT_FALSE(std::filesystem::exists(scratch.path("mould/cavity_order.csv")));
}

}  // namespace
}  // namespace morvex::integration
