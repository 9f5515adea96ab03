/*
 * Asks the kernel to forget a file's pages, then measures how many stayed, because the request is
 * only advice and may be ignored in part.
 */
#include "page_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace morvex::bench {

std::optional<double> drop_from_page_cache(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  // Stays empty if a step below fails or the file has no bytes, as an empty file cannot be mapped.
  std::optional<double> resident;
  struct stat info {};
  // Dirty pages are not dropped: write them back first.
  if (fdatasync(descriptor) == 0 && posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) == 0 &&
      fstat(descriptor, &info) == 0 && info.st_size > 0) {
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    // Mapping alone reads nothing in, so the measurement does not bring back the pages just
    // dropped.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped != MAP_FAILED) {
      const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
      // Rounded up, one entry per page: 4097 bytes on 4096-byte pages need 2.
      std::vector<unsigned char> pages((size + page - 1) / page);
      if (mincore(mapped, size, pages.data()) == 0) {
        std::size_t in_cache = 0;
        for (unsigned char flags : pages) in_cache += flags & 1;
        resident = static_cast<double>(in_cache) / static_cast<double>(pages.size());
      }
      munmap(mapped, size);
    }
  }
  close(descriptor);
  return resident;
}

}  // namespace morvex::bench
