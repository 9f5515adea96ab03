/*
 * Runs run_order_list on an assembly and a disk held in memory and checks what the designer gets
 * from it: the save dialog, the bytes of the file and one message. A test first arranges the
 * assembly and the files, then queues the dialog's answer, because the run takes it while it
 * works, and last reads the platform and the host's messages. The counts in the messages follow
 * from the occurrences placed in the host. The test at the end checks the offered file name by
 * itself, without a host.
 */
#include "orderlist/run_order_list.h"

#include <gtest/gtest.h>

#include <string>

#include "assembly_host.h"
#include "memory_platform.h"
#include "orderlist/order_list.h"
#include "orderlist/order_list_csv.h"

namespace morvex {
namespace {

using testing::AssemblyHost;
using testing::MemoryPlatform;

constexpr tag_t kMould = 1;
constexpr tag_t kPin = 3;
const std::u16string kFolder = u"C:\\Moulds\\M17";
// The displayed part's path with .prt replaced by _order.csv.
const std::u16string kOffered = u"C:\\Moulds\\M17\\mould_order.csv";

class RunOrderList : public ::testing::Test {
 protected:
  // Two occurrences of one part make one line of quantity 2, hence the "1 order code and 2 parts"
  // in the messages.
  RunOrderList() {
    host.displayed = kMould;
    host.displayed_file = u"C:\\Moulds\\M17\\mould.prt";
    host.catalogue_part(kPin, u"EJP-6-150");
    const tag_t root = host.root_of(kMould);
    host.place(root, kPin);
    host.place(root, kPin);
    platform.add_directory(u"C:\\Moulds");
    platform.add_directory(kFolder);
  }

  // Collects from the same host once more, so the result holds only while the assembly is as the
  // run saw it.
  std::string expected_file() { return order_list_csv(collect_order_list(host, kMould)); }

  AssemblyHost host;
  MemoryPlatform platform;
};

TEST_F(RunOrderList, SavesWhereTheDialogSaysAndTellsWhatAndWhere) {
  platform.save_dialog_answers.push_back(kOffered);
  // A neighbour in the same folder, to show that the run writes under the chosen name alone.
  platform.add_file(u"C:\\Moulds\\M17\\other.csv", "theirs");
  run_order_list(host, platform);
  ASSERT_EQ(platform.save_dialogs.size(), 1u);
  const OpenFileDialogSettings& dialog = platform.save_dialogs.front();
  EXPECT_EQ(dialog.title, u"Save Morvex Order List");
  EXPECT_EQ(dialog.initial_name, kOffered);
  EXPECT_EQ(dialog.default_extension, u"csv");
  // With this flag the dialog itself asks before an existing file is chosen.
  EXPECT_NE(dialog.flags & kOfnOverwritePrompt, 0u);
  EXPECT_EQ(platform.file_bytes(kOffered), expected_file());
  EXPECT_EQ(platform.file_bytes(u"C:\\Moulds\\M17\\other.csv"), "theirs");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.front(),
            u"Morvex wrote the order list of 1 order code and 2 parts to " + kOffered + u".");
}

TEST_F(RunOrderList, ReplacesAFileTheDesignerAgreedToReplace) {
  platform.add_file(kOffered, "an older list");
  platform.save_dialog_answers.push_back(kOffered);
  run_order_list(host, platform);
  EXPECT_EQ(platform.file_bytes(kOffered), expected_file());
}

TEST_F(RunOrderList, ACancelledDialogWritesNothingAndSaysSo) {
  platform.add_file(kOffered, "an older list");
  // An empty answer is a cancelled dialog.
  platform.save_dialog_answers.push_back(std::nullopt);
  run_order_list(host, platform);
  EXPECT_EQ(platform.file_bytes(kOffered), "an older list");
  EXPECT_TRUE(platform.faults.calls.empty());  // not even a write was tried
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.front(), u"Morvex wrote no order list: the save dialog was cancelled.");
}

TEST_F(RunOrderList, ARefusedWriteChangesNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::u16string chosen;
    std::u16string why;
  };
  // The platform is the same in each case and only the chosen path differs. In the last one the
  // path is the folder itself, whose parent C:\Moulds can be written, so the reason must be the
  // folder under that name and not the denied access.
  const Case cases[] = {
      {"a folder that may not be written", kOffered, u"access is denied"},
      {"a folder that is not there", u"C:\\Moulds\\gone\\mould_order.csv",
       u"the folder does not exist"},
      {"a folder under the name", kFolder, u"a folder of that name is there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy of the host, so the single message counted below is from
    // that case.
    AssemblyHost fresh = host;
    fresh.messages.clear();
    MemoryPlatform refusing;
    refusing.add_directory(u"C:\\Moulds");
    refusing.add_directory(kFolder);
    refusing.unwritable.insert(kFolder);
    refusing.save_dialog_answers.push_back(c.chosen);
    run_order_list(fresh, refusing);
    EXPECT_FALSE(refusing.has_file(c.chosen));
    ASSERT_EQ(fresh.messages.size(), 1u);
    EXPECT_EQ(fresh.messages.front(), u"Morvex wrote no order list: " + c.chosen +
                                          u" could not be written (" + c.why + u").");
  }
}

TEST_F(RunOrderList, AnAssemblyWithoutCataloguePartsSaysSoAndAsksNothing) {
  // Both pins stay placed but have no order code any more, so nothing is counted and the run ends
  // before the dialog.
  host.attributes.clear();
  run_order_list(host, platform);
  EXPECT_TRUE(platform.save_dialogs.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.front(),
            u"The displayed assembly holds no catalogue parts: Morvex wrote no order list.");
}

TEST_F(RunOrderList, TellsOfComponentsWhosePartIsNotLoaded) {
  // The message must still say 2 parts: the third occurrence is told apart and not added to them.
  host.place(host.root_of(kMould), NULL_TAG);
  platform.save_dialog_answers.push_back(kOffered);
  run_order_list(host, platform);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.front(), u"Morvex wrote the order list of 1 order code and 2 parts to " +
                                       kOffered +
                                       u". 1 component is not counted: its part is not loaded.");
}

TEST_F(RunOrderList, TellsOfComponentsWhoseAttributesNxRefused) {
  constexpr tag_t kPlate = 4;
  host.attributes[kPlate] = {{"Zu_PartName", u"not known"}};
  // It is the order code that is refused, so nobody can tell whether this is a catalogue part.
  // Without the refusal it would be skipped without a word, as it has none.
  host.refused_reads.insert({kPlate, "Zu_Order"});
  host.place(host.root_of(kMould), kPlate);
  platform.save_dialog_answers.push_back(kOffered);
  run_order_list(host, platform);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.front(),
            u"Morvex wrote the order list of 1 order code and 2 parts to " + kOffered +
                u". 1 component is not counted: NX could not read its part's attributes.");
}

TEST(OfferedOrderListName, IsTheDisplayedPartsNameInItsFolder) {
  // Only a final .prt is dropped, so top.v2.prt keeps its .v2. A file named just .prt keeps its
  // name, and a name without the extension simply gets the suffix.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\Moulds\\M17\\mould.prt", u"C:\\Moulds\\M17\\mould_order.csv"},
      {u"Z:/home/me/top.v2.prt", u"Z:/home/me/top.v2_order.csv"},
      {u"C:\\Moulds\\.prt", u"C:\\Moulds\\.prt_order.csv"},
      {u"mould", u"mould_order.csv"},
      {u"", u"_order.csv"},
  };
  for (const auto& [part, offered] : cases) EXPECT_EQ(offered_order_list_name(part), offered);
}

}  // namespace
}  // namespace morvex
