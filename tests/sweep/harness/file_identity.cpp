/*
 * Tells files apart by device and inode, and notices changes through a hash of their content.
 * identity_of and digest_of first look up the spelling on disk with path_on_disk;
 * entry_identity_of takes the path as spelled and uses lstat, so it sees a link itself.
 */
#include "file_identity.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "native/letter_case_on_disk.h"

namespace morvex::hardening {
namespace {

std::uint64_t fnv1a(std::uint64_t hash, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  const std::optional<std::string> on_disk = path_on_disk(path.string());
  struct stat info {};
  if (!on_disk || stat(on_disk->c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileIdentity> entry_identity_of(const std::filesystem::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::optional<FileIdentity> first = identity_of(a);
  // Two empty optionals compare equal, so without the first test two missing files would count as
  // one.
  return first && first == identity_of(b);
}

std::size_t digest_of(const std::filesystem::path& name) {
  std::uint64_t hash = 14695981039346656037ull;
  const std::filesystem::path file = path_on_disk(name.string()).value_or(name.string());
  std::error_code error;
  // Checked before opening, because the stream would follow the link and hash its target's bytes.
  if (std::filesystem::is_symlink(file, error)) {
    const std::string target = "-> " + std::filesystem::read_symlink(file, error).string();
    return static_cast<std::size_t>(fnv1a(hash, target.data(), target.size()));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  std::uint64_t size = 0;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually falls short and ends the loop, yet its bytes count: 1.5 MiB arrives as
    // 1048576 and then 524288.
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    hash = fnv1a(hash, buffer.data(), got);
    size += got;
  }
  return static_cast<std::size_t>(hash ^ size);
}

}  // namespace morvex::hardening
