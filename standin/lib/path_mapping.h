// Where the host's file names are on this system. The plug-in names files
// in Windows form; on Linux they lie on a drive that maps to the root, as
// under Wine. Every path here is UTF-8.
#ifndef MORVEX_STANDIN_PATH_MAPPING_H
#define MORVEX_STANDIN_PATH_MAPPING_H

#include <filesystem>
#include <optional>
#include <string>

namespace morvex::standin {

// The absolute, normalised native path of a file name in Windows form (or
// relative to the working folder). Nothing when it lies on a drive this
// system has no folder for, or when no Windows file can have the name (on
// Linux as the plug-in judges it, native/native_path.h).
std::optional<std::string> native_file_of(const std::string& windows_name);

// The path under which a file call finds a native file name on the disk:
// the one lookup that every call opening, testing or writing a file goes
// through. Names are kept as the plug-in gave them; on a Linux disk, which
// tells letter case apart, each part of the name is matched as Windows
// matches it (native/letter_case_on_disk.h): the entry that matches by the
// plug-in's case rule, or the spelling given when none does, so that a new
// file is written under it. Nothing when a part matches several entries and
// none exactly: then nothing is read or written under the name.
std::optional<std::string> file_on_disk(const std::string& native_file);

// The stand-in has just written a file under the spelling file_on_disk
// gave: the next lookup in its folder takes it in without listing the
// folder again.
void note_file_written(const std::string& file_on_disk);

// The absolute, lexically normal form of a native path, without a
// separator at its end but the root's own.
std::string normalised(const std::filesystem::path& path);

// A path as a person gives it on the command line: native or Windows form.
std::optional<std::string> native_path_of_typed(const std::string& path);

// The Windows form of a native path, as the host reports part names.
std::string windows_name_of(const std::string& native_path);

// The name to report for a file that may have no native path: the Windows
// form of a native path; a name kept as given (on a drive this system has no
// folder for) as it is.
std::string reported_name_of(const std::string& native_or_given);

// The native path of a file name written in a part file: relative to the
// part's folder (with either separator), absolute in Windows form, or
// absolute native.
std::optional<std::string> native_path_in(const std::string& folder, const std::string& name);

}  // namespace morvex::standin

#endif
