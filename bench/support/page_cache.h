// Cold reads: a file's pages dropped from the kernel's page cache without
// root, with posix_fadvise(POSIX_FADV_DONTNEED) after the file was written
// back, so that the next read comes from the disk.
#ifndef MORVEX_BENCH_SUPPORT_PAGE_CACHE_H
#define MORVEX_BENCH_SUPPORT_PAGE_CACHE_H

#include <filesystem>
#include <optional>

namespace morvex::bench {

// Drops the file's pages; answers the share of them (0 to 1) still in the
// page cache afterwards, as mincore sees it, or nothing when it cannot tell.
std::optional<double> drop_from_page_cache(const std::filesystem::path& file);

}  // namespace morvex::bench

#endif
