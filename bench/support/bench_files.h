// Files for the benchmarks, in the shared scratch folder (scratch_folder.h)
// or anywhere: written, read back, and named as the plug-in sees them.
#ifndef MORVEX_BENCH_SUPPORT_BENCH_FILES_H
#define MORVEX_BENCH_SUPPORT_BENCH_FILES_H

#include <filesystem>
#include <string>
#include <string_view>

#include "scratch_folder.h"

namespace morvex::bench {

// Writes the bytes to the file, replacing it; throws when it cannot.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The Windows form of a native path as the plug-in sees it on Linux (Z:\...).
std::u16string windows_path(const std::filesystem::path& native);

}  // namespace morvex::bench

#endif
