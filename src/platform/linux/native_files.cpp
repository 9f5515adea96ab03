#include "platform/linux/native_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/text.h"

namespace morvex {
namespace {

// Closes a descriptor that nothing has taken over yet.
struct OwnedDescriptor {
  int value = -1;
  OwnedDescriptor() = default;
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor() {
    // 0 is a valid descriptor; only a negative value means that there is nothing to close.
    if (value >= 0) close(value);
  }
};

class DescriptorFile final : public SequentialFile {
 public:
  explicit DescriptorFile(int descriptor) : descriptor_(descriptor) {}
  ~DescriptorFile() override { close(descriptor_); }
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::read(descriptor_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      // A signal that interrupts the read before any byte arrived is no failure, so the read is
      // tried again.
      if (errno != EINTR) return std::nullopt;
    }
  }

  std::optional<std::uint64_t> size() override {
    struct stat info {};
    if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
  }

 private:
  int descriptor_;
};

// Why the system refused, in the designer's words.
std::u16string why_not_written(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return u"the folder or the file may not be written";
    case ENOENT:
    case ENOTDIR:
      return u"the folder does not exist";
    case ENOSPC:
    case EDQUOT:
      return u"the disk is full";
    case EISDIR:
      return u"a folder of that name is there";
    case EEXIST:
      return u"another program made a file of that name meanwhile";
    default:
      return u"the system answered error " + from_ascii(std::to_string(error));
  }
}

// Writes the bytes whole and closes the file; the error that stopped it,
// or 0.
int write_and_close(OwnedDescriptor& file, std::string_view bytes) {
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t wrote = ::write(file.value, bytes.data() + done, bytes.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && fsync(file.value) != 0) error = errno;
  if (close(file.value) != 0 && error == 0) error = errno;
  file.value = -1;
  return error;
}

// Replaces the file's content so that it holds the old content until the
// new is all written: the new is written beside it under a name where
// nothing stands, then put in its place.
FileWrite replace_file(const std::string& path, std::string_view bytes, mode_t mode) {
  OwnedDescriptor file;
  std::string beside;
  for (int attempt = 0; attempt < 100 && file.value < 0; ++attempt) {
    beside = path + ".morvex-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    file.value = open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (file.value < 0 && errno != EEXIST) return {false, why_not_written(errno)};
  }
  if (file.value < 0) return {false, why_not_written(EEXIST)};
  int error = write_and_close(file, bytes);
  if (error == 0 && rename(beside.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return {true, {}};
  unlink(beside.c_str());
  return {false, why_not_written(error)};
}

}  // namespace

FileWrite native_write_file(const std::string& path, std::string_view bytes) {
  struct stat info {};
  const bool existed = lstat(path.c_str(), &info) == 0;
  if (existed && !S_ISREG(info.st_mode)) {
    return {false, S_ISDIR(info.st_mode) ? u"a folder of that name is there"
                                         : u"something other than a file is there"};
  }
  if (existed) return replace_file(path, bytes, info.st_mode & 07777);
  OwnedDescriptor file;
  // A new file is made only where nothing stands, so that what the write
  // leaves behind on failure is its own to remove.
  file.value = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
  if (file.value < 0) return {false, why_not_written(errno)};
  const int error = write_and_close(file, bytes);
  if (error == 0) return {true, {}};
  unlink(path.c_str());
  return {false, why_not_written(error)};
}

std::uint32_t native_file_attributes(const std::string& path) {
  struct stat info {};
  // stat follows links, so a dangling link has no attributes here although native_exists finds it.
  if (stat(path.c_str(), &info) != 0) return kInvalidFileAttributes;
  std::uint32_t attributes =
      S_ISDIR(info.st_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
  // Read-only is a property of the file on Windows: a file without any write
  // permission counts as read-only even for root, who could still write it.
  const bool no_write_bit = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // access also covers files that others may write: for an ordinary user, another user's file with
  // mode 0644 gets 0x20 | 0x01 = 0x21.
  if (no_write_bit || access(path.c_str(), W_OK) != 0) attributes |= kFileAttributeReadOnly;
  return attributes;
}

bool native_create_directory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool native_exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool native_delete_file(const std::string& path) {
  struct stat info {};
  // Without lstat a link to a folder would look like a folder and be kept; unlink then removes the
  // link, not its target.
  if (lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
    return false;
  }
  return unlink(path.c_str()) == 0;
}

std::optional<FileIdentity> native_file_identity(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

bool native_same_file(const std::string& a, const std::string& b) {
  struct stat info_a {};
  struct stat info_b {};
  if (stat(a.c_str(), &info_a) != 0 || stat(b.c_str(), &info_b) != 0) return false;
  // Inode numbers are unique only within one device, so both have to match.
  return info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
}

std::unique_ptr<SequentialFile> native_open_for_reading(const std::string& path) {
  // Opened without blocking, so that a FIFO cannot hold the import up; only
  // a regular file is read.
  OwnedDescriptor descriptor;
  do {
    descriptor.value = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (descriptor.value < 0 && errno == EINTR);
  if (descriptor.value < 0) return nullptr;
  struct stat info {};
  // The type is checked on the open descriptor, not on the path, so it is that of the very file
  // that will be read.
  if (fstat(descriptor.value, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const int flags = fcntl(descriptor.value, F_GETFL);
  if (flags < 0 || fcntl(descriptor.value, F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
  auto file = std::make_unique<DescriptorFile>(descriptor.value);
  // Given up only after the DescriptorFile exists: until then the early returns, or a failed
  // allocation, still close the descriptor, and afterwards it must not be closed twice.
  descriptor.value = -1;
  return file;
}

}  // namespace morvex
