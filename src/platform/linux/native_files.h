// The file calls of the Linux flavour on native paths, with the results
// that their Windows counterparts give.
#ifndef MORVEX_PLATFORM_LINUX_NATIVE_FILES_H
#define MORVEX_PLATFORM_LINUX_NATIVE_FILES_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace morvex {

inline constexpr std::uint32_t kFileAttributeReadOnly = 0x01u;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20u;

// kFileAttributeDirectory for a folder, kFileAttributeArchive for anything
// else, plus kFileAttributeReadOnly when nobody may write it or we may not;
// kInvalidFileAttributes when nothing is there.
std::uint32_t native_file_attributes(const std::string& path);

// mkdir with every permission the umask allows; fails when the path exists
// or its parent is missing, as CreateDirectory does.
bool native_create_directory(const std::string& path);

// Whether anything stands under the path, a link not followed.
bool native_exists(const std::string& path);

// Removes a file or a link itself (never what the link points to); a
// folder (or anything else) stays.
bool native_delete_file(const std::string& path);

// The device and inode of what stands under the path, a link not followed.
std::optional<FileIdentity> native_file_identity(const std::string& path);

// Whether both paths exist and name one file (the same device and inode).
bool native_same_file(const std::string& a, const std::string& b);

// Writes bytes as the whole file: made (with every permission the umask
// allows for reading and writing) or emptied first; anything but a regular
// file there, a link included, is refused. A file made here is removed when
// the write fails.
FileWrite native_write_file(const std::string& path, std::string_view bytes);

// Nothing for a folder (or anything but a regular file), a missing file or
// one we may not read.
std::unique_ptr<SequentialFile> native_open_for_reading(const std::string& path);

}  // namespace morvex

#endif
