// A part that an earlier import of the same configured item made, found
// among the parts loaded in the session, so that an import places more of
// it instead of making a second part of the same item.
#ifndef MORVEX_PARTGEN_IMPORTED_ITEM_H
#define MORVEX_PARTGEN_IMPORTED_ITEM_H

#include <optional>
#include <string>

#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

struct ImportedItem {
  tag_t part = NULL_TAG;
  std::u16string part_path;      // the part's file, as the host names it
  std::u16string file_name;      // without its folder
  std::u16string instance_name;  // the file name without its extension
};

// The first loaded part, in the host's order and other than the work part,
// that lies in assembly_dir (letter case ignored as in file names) and
// carries the attributes an import of this item writes: "Zu_Order" equal to
// order_code and the "Zu_ParaList_" chunks of parameter_list, no fewer and
// no more, and whose file stands under the name the host holds for it (the
// host tells nothing about which file it was loaded from, so the name is
// all that is looked at). A part whose attributes cannot be read is not
// the same item. Nothing when there is none.
std::optional<ImportedItem> find_imported_item(Host& host, Platform& platform, tag_t work_part,
                                               const std::u16string& assembly_dir,
                                               const std::u16string& order_code,
                                               const std::u16string& parameter_list);

// "This item is already in the assembly as <file name>. Place more of it?"
std::u16string place_more_question(const ImportedItem& item);

}  // namespace morvex

#endif
