// Every path and name of one import, derived in one pass.
#ifndef MORVEX_PARTGEN_PART_NAMING_H
#define MORVEX_PARTGEN_PART_NAMING_H

#include <optional>
#include <string>

#include "common/outcome.h"
#include "host/host.h"
#include "platform/platform.h"

namespace morvex {

struct PartNaming {
  std::u16string download_dir;  // ends with a backslash
  std::u16string template_path;
  std::u16string assembly_dir;  // ends with a backslash
  std::u16string date_stamp;    // MMDD
  std::u16string time_stamp;    // hhmmss
  std::u16string order_stem;
  std::u16string new_part_path;  // assembly_dir + "\Zu_" ...: two backslashes in a row
  std::u16string instance_name;
  std::u16string clone_suffix;
  std::u16string template_base;  // after the last backslash or slash
};

struct NamingResult {
  tag_t work_part = NULL_TAG;
  PartNaming naming;
};

// The folder of a path as the naming takes it: the text before the last
// backslash followed by one, or a lone backslash when there is none; only
// the backslash separates folders here.
std::u16string folder_of(const std::u16string& path);

// Whether template_name names a file inside the download file's folder, as
// Windows reads it with the folder in front: not empty and not ending in a
// backslash or slash (the file's name is what follows the last one), no
// ".." segment between separators, and no ":" anywhere (a drive, or a
// stream inside another file). A leading separator stays inside: the
// doubled one reads as one.
bool template_name_stays_inside(const std::u16string& template_name);

// Whether a part can be made from template_name, or why not: it leaves
// the catalogue folder as written, or as the host will read it in the code
// page (where a look-alike may become "." or a separator).
Status check_template_name(Platform& platform, const std::u16string& template_name);

// Order code cut to 14 units when longer, with every character Windows
// forbids in a file name (\ / : * ? " < > | and U+0000 to U+001F) made "_".
std::u16string order_stem_of(const std::u16string& order_code);

// Asks the host for the work part, reads the local time once and derives
// the naming. When a file exists under new_part_path or a part of that name
// is loaded, the next free name is taken with "_2", "_3", ... before ".prt",
// and the same suffix on instance_name.
NamingResult derive_part_naming(Host& host, Platform& platform, const std::u16string& download_path,
                                const std::u16string& template_name,
                                const std::u16string& order_code);

// Whether a part can be made in the work part's folder, or why not: there
// is no work part, or its file has no folder (never saved, or the host
// could not name it), which would put the new part at the root of the
// drive.
Status check_work_part_folder(const NamingResult& named);

}  // namespace morvex

#endif
