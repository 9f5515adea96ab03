// Files judged as the file system sees them: two paths name the same file
// when their device and inode agree, however the paths are spelled. A name
// finds its file in any letter case, as the host finds it
// (native/letter_case_on_disk.h).
#ifndef MORVEX_TESTS_SWEEP_HARNESS_FILE_IDENTITY_H
#define MORVEX_TESTS_SWEEP_HARNESS_FILE_IDENTITY_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace morvex::hardening {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// The identity of the file a path names (links followed), or nothing when
// there is none.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path);

// The identity of what stands under the path itself, a link not followed.
std::optional<FileIdentity> entry_identity_of(const std::filesystem::path& path);

// Whether both paths name one existing file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// A digest of the file's bytes, with its size: enough to see a change. A
// link stands for its target's text, not for what it names.
std::size_t digest_of(const std::filesystem::path& file);

}  // namespace morvex::hardening

#endif
