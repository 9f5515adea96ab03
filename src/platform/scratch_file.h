// A scratch file for what the checker keeps out of memory: opened for
// reading and writing bytes, in the user's folder for temporary files, and
// gone once it is closed or the process ends. Each call makes a file of its
// own, also while other processes make theirs. Each system has its own
// implementation (platform/linux, platform/win32): the C library's tmpfile
// is not used on Windows, where it makes its files in the root folder of
// the current drive, which a user may not write to, and where, under Wine,
// two processes can be handed one name.
#ifndef MORVEX_PLATFORM_SCRATCH_FILE_H
#define MORVEX_PLATFORM_SCRATCH_FILE_H

#include <cstdio>

namespace morvex {

// Null when no scratch file can be made.
std::FILE* open_scratch_file();

}  // namespace morvex

#endif
