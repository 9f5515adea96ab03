// Files under the names Windows would match. Windows finds a file whatever
// the letter case it is named in; a Linux disk tells the cases apart. This
// is the one lookup that resolves a native path's letter case on the disk
// by the plug-in's own rule (common/case_rule.h), for every file call of
// the Linux flavour and of the stand-in host that opens, tests or writes a
// file, so that both find what Windows finds.
#ifndef MORVEX_NATIVE_LETTER_CASE_ON_DISK_H
#define MORVEX_NATIVE_LETTER_CASE_ON_DISK_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

// The path under which the disk holds what the native path names, part by
// part: a part that exists under its own spelling stays as it is; one that
// does not is taken in the spelling of the one entry of its folder that
// matches it by the case rule. When no entry matches, that part and all
// after it keep the spelling given, so that a new file is written under it.
// Nothing when a part matches several entries and none exactly ("pin.prt"
// beside "Pin.prt" and "PIN.prt"): the name is ambiguous on this disk, and
// no call opens, tests or writes it. "." and ".." and a relative path's
// start are taken as the system takes them.
std::optional<std::string> path_on_disk(std::string_view native_path);

// The caller has just made an entry under native_path (in the spelling
// path_on_disk gave): the folder's listing, kept from the last lookup while
// the folder is unchanged, takes it in, so that the next lookup there need
// not list the folder again. (A change someone else makes at that very
// moment is seen at the folder's next change.)
void note_entry_made(std::string_view native_path);

// The names of the folder's entries (without "." and "..") whose stem (see
// stem_of in common/case_rule.h) ends with the text, letter case ignored by
// the case rule; every name for an empty text. From the same listing the
// lookups keep: a folder whose name was just looked up is not listed a
// second time, and an ASCII text of kIndexedStemEnd characters or more is
// looked up by the stem's end, without a pass over the folder's names.
// Nothing when the folder cannot be listed whole.
constexpr std::size_t kIndexedStemEnd = 8;
std::optional<std::vector<std::string>> folder_names(std::string_view native_folder,
                                                     std::string_view stem_ending);

}  // namespace morvex

#endif
