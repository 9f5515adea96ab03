/*
 * Drives find_imported_item over a made-up session and a made-up disk. SessionHost answers the
 * part count, tags, names and text attributes from a plain vector, and MemoryPlatform holds the
 * files. A test fills host.parts first and lays out the disk after it, because disk_of copies the
 * names as they stand at that moment. The search then gets the work part, folder, order code and
 * list, and its optional result is compared with the part that should have been found.
 */
#include "partgen/imported_item.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "memory_platform.h"
#include "null_host.h"

namespace morvex {
namespace {

constexpr tag_t kWorkPart = 1;
const std::u16string kFolder = u"C:\\Mould\\";
const std::u16string kOrder = u"EJ-6-150";
// Two chunks and a bit: 65 + 65 + 3 characters.
const std::u16string kList = std::u16string(65, u'a') + std::u16string(65, u'b') + u"ccc";

struct LoadedPart {
  tag_t tag;
  std::u16string name;
  std::map<std::u16string, std::u16string> attributes;  // text attributes by title
};

// The parts of a session and their text attributes; a read of a title in
// `unreadable` fails.
class SessionHost final : public NullHost {
 public:
  // The position in this vector is the host's order of parts, which decides between two parts that
  // both match.
  std::vector<LoadedPart> parts;
  // Reading this title fails for whichever part is asked, even one that has the attribute.
  std::u16string unreadable;

  int ask_num_parts() override { return static_cast<int>(parts.size()); }
  // n counts from 0. at() throws for an index outside the vector, and a negative n turns into a
  // huge one, so a search that runs past the count fails the test.
  tag_t ask_nth_part(int n) override { return parts.at(static_cast<std::size_t>(n)).tag; }
  std::u16string ask_part_name(tag_t tag) override {
    const LoadedPart* part = find(tag);
    // An unknown tag reads like a part without a name.
    return part == nullptr ? std::u16string() : part->name;
  }
  std::optional<std::u16string> read_text_attribute(tag_t tag, const char* title) override {
    // Both overloads end in the same lookup, so `unreadable` works whichever one the search calls.
    return read_text_attribute(tag, from_ascii(title));
  }
  std::optional<std::u16string> read_text_attribute(tag_t tag,
                                                    const std::u16string& title) override {
    const LoadedPart* part = find(tag);
    // A failed read and a missing attribute both come back as nullopt, so the caller cannot tell
    // them apart. An attribute with an empty text would still come back as a value.
    if (part == nullptr || title == unreadable) return std::nullopt;
    const auto found = part->attributes.find(title);
    if (found == part->attributes.end()) return std::nullopt;
    return found->second;
  }

 private:
  // The pointer leads into `parts` and is good only until the vector changes; the callers use it
  // within one call.
  const LoadedPart* find(tag_t tag) const {
    for (const LoadedPart& part : parts) {
      if (part.tag == tag) return &part;
    }
    return nullptr;
  }
};

// A disk on which every loaded part's file stands.
testing::MemoryPlatform disk_of(const SessionHost& host) {
  testing::MemoryPlatform disk;
  for (const LoadedPart& part : host.parts) {
    // A part without a name has no path to put a file under.
    if (!part.name.empty()) disk.add_file(part.name, "a part");
  }
  return disk;
}

std::map<std::u16string, std::u16string> item_attributes() {
  // The list is cut every 65 characters and numbered from 1: 65 times a, 65 times b, then ccc from
  // position 130. Zu_PartName is not among the values the search is given.
  return {{u"Zu_Order", kOrder},
          {u"Zu_ParaList_1", kList.substr(0, 65)},
          {u"Zu_ParaList_2", kList.substr(65, 65)},
          {u"Zu_ParaList_3", kList.substr(130)},
          {u"Zu_PartName", u"Pin"}};
}

TEST(ImportedItem, OnlyAPartInTheFolderWithTheItemsOrderAndEveryChunkIsTheSameItem) {
  const std::u16string made = u"C:\\Mould\\\\Zu_EJ-6-150_0107093005.prt";
  struct Case {
    const char* what;
    std::u16string name;
    std::map<std::u16string, std::u16string> attributes;
    std::u16string unreadable;
    bool same;
  };
  std::vector<Case> cases = {
      {"as an import saved it, two backslashes", made, item_attributes(), u"", true},
      {"one backslash, the folder in other letter case", u"c:\\MOULD\\Zu_x.prt", item_attributes(),
       u"", true},
      {"another folder", u"C:\\Other\\Zu_x.prt", item_attributes(), u"", false},
      {"a folder below", u"C:\\Mould\\sub\\Zu_x.prt", item_attributes(), u"", false},
      {"a folder that only begins alike", u"C:\\Mould2\\Zu_x.prt", item_attributes(), u"", false},
      {"no name", u"", item_attributes(), u"", false},
      {"the Zu_Order read fails", made, item_attributes(), u"Zu_Order", false},
      {"a chunk read fails", made, item_attributes(), u"Zu_ParaList_2", false},
  };
  // Each call starts from a fresh full set and makes one change, so a case that is wrongly
  // accepted points at the one attribute it changed. All of them expect no match.
  auto changed = [&](const char* what, auto change) {
    std::map<std::u16string, std::u16string> attributes = item_attributes();
    change(attributes);
    cases.push_back({what, made, attributes, u"", false});
  };
  changed("another order code", [](auto& a) { a[u"Zu_Order"] = u"EJ-6-151"; });
  changed("the order code in other letter case", [](auto& a) { a[u"Zu_Order"] = u"ej-6-150"; });
  changed("no order code", [](auto& a) { a.erase(u"Zu_Order"); });
  // Index 64 is the last character of the second chunk, so the lengths agree and only a comparison
  // up to the end sees the difference.
  changed("a chunk differs", [](auto& a) { a[u"Zu_ParaList_2"][64] = u'x'; });
  // What is left, 130 of the 133 characters, is still a true beginning of the list.
  changed("the last chunk missing", [](auto& a) { a.erase(u"Zu_ParaList_3"); });
  // The three chunks of the list all match here; only looking for a fourth shows that the part's
  // list is longer.
  changed("a chunk more", [](auto& a) { a[u"Zu_ParaList_4"] = u"d"; });
  // Cut as 64 + 66 + 3, the chunks still join to the same 133 characters. The case is refused only
  // if chunks are compared one by one, not as joined text.
  changed("the chunks cut elsewhere", [](auto& a) {
    a[u"Zu_ParaList_1"] = kList.substr(0, 64);
    a[u"Zu_ParaList_2"] = kList.substr(64, 66);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionHost host;
    // The work part carries no attributes here, so only part 7 can match.
    host.parts = {{kWorkPart, u"C:\\Mould\\top.prt", {}}, {7, c.name, c.attributes}};
    host.unreadable = c.unreadable;
    testing::MemoryPlatform disk = disk_of(host);
    const std::optional<ImportedItem> item =
        find_imported_item(host, disk, kWorkPart, kFolder, kOrder, kList);
    // ASSERT leaves the test at the first wrong case, so item is not read below when it is empty.
    ASSERT_EQ(item.has_value(), c.same);
    if (!c.same) continue;
    EXPECT_EQ(item->part, 7u);
    EXPECT_EQ(item->part_path, c.name);
  }
}

TEST(ImportedItem, TheFirstInTheHostsOrderNotTheWorkPartNamesItselfInTheQuestion) {
  SessionHost host;
  // The work part would match by folder and attributes and comes first, yet must be passed over.
  // Part 4 fails on its folder, and of the matching 5 and 6 the earlier one wins.
  host.parts = {{kWorkPart, u"C:\\Mould\\top.prt", item_attributes()},
                {4, u"C:\\Other\\Zu_EJ-6-150_0101000000.prt", item_attributes()},
                {5, u"C:\\Mould\\Zu_EJ-6-150_0102000000.prt", item_attributes()},
                {6, u"C:\\Mould\\Zu_EJ-6-150_0103000000.prt", item_attributes()}};
  testing::MemoryPlatform disk = disk_of(host);
  const std::optional<ImportedItem> item =
      find_imported_item(host, disk, kWorkPart, kFolder, kOrder, kList);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->part, 5u);
  EXPECT_EQ(item->file_name, u"Zu_EJ-6-150_0102000000.prt");
  EXPECT_EQ(item->instance_name, u"Zu_EJ-6-150_0102000000");
  EXPECT_EQ(place_more_question(*item),
            u"This item is already in the assembly as Zu_EJ-6-150_0102000000.prt. Place more of "
            u"it? Yes places more of that part, No makes a new part of the item, Cancel ends the "
            u"import.");
}

TEST(ImportedItem, AnOrderCodeWithADotKeepsItInTheInstanceName) {
  SessionHost host;
  std::map<std::u16string, std::u16string> attributes = item_attributes();
  // The name must lose only what follows its last dot: cut at the first one,
  // Zu_EJ.6_0107093005.prt would become Zu_EJ.
  attributes[u"Zu_Order"] = u"EJ.6";
  host.parts = {{3, u"C:\\Mould\\\\Zu_EJ.6_0107093005.prt", attributes}};
  testing::MemoryPlatform disk = disk_of(host);
  const std::optional<ImportedItem> item =
      find_imported_item(host, disk, kWorkPart, kFolder, u"EJ.6", kList);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->instance_name, u"Zu_EJ.6_0107093005");
}

TEST(ImportedItem, NoLoadedPartsOrACountTheHostRefusesFindNothing) {
  SessionHost host;
  testing::MemoryPlatform disk;
  EXPECT_FALSE(find_imported_item(host, disk, kWorkPart, kFolder, kOrder, kList));
  // NullHost answers every count with 0 and every tag with none.
  NullHost nothing;
  EXPECT_FALSE(find_imported_item(nothing, disk, kWorkPart, kFolder, kOrder, kList));
}

// A loaded part whose file went since it was loaded, or stands as a folder
// now, cannot be placed again; the next one that stands can.
TEST(ImportedItem, OnlyAPartWhoseFileStandsIsOffered) {
  SessionHost host;
  const std::u16string gone = u"C:\\Mould\\Zu_EJ-6-150_0101000000.prt";
  const std::u16string folder = u"C:\\Mould\\Zu_EJ-6-150_0102000000.prt";
  const std::u16string stands = u"C:\\Mould\\Zu_EJ-6-150_0103000000.prt";
  // The disk is laid out by hand because disk_of would give both parts a file. Part 4 has nothing
  // under its name and part 5 has a directory.
  host.parts = {{4, gone, item_attributes()}, {5, folder, item_attributes()}};
  testing::MemoryPlatform disk;
  disk.add_directory(folder);
  EXPECT_FALSE(find_imported_item(host, disk, kWorkPart, kFolder, kOrder, kList));

  // Parts 4 and 5 still stand ahead in the host's order, so the search has to go on past them to
  // reach 6.
  host.parts.push_back({6, stands, item_attributes()});
  disk.add_file(stands, "a part");
  const std::optional<ImportedItem> item =
      find_imported_item(host, disk, kWorkPart, kFolder, kOrder, kList);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->part, 6u);
}

}  // namespace
}  // namespace morvex
