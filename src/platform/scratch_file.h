// A scratch file for what the checker keeps out of memory: opened for
// reading and writing bytes, in the user's folder for temporary files
// (TMPDIR on Linux, TMP or TEMP on Windows), and gone once it is closed or
// the process ends. Each call makes a file of its own, also while other
// processes make theirs. Each system has its own implementation
// (platform/linux, platform/win32): the C library's tmpfile is used on
// neither: glibc's makes its files in /tmp whatever TMPDIR says, and
// Windows' in the root folder of the current drive, which a user may not
// write to, and, under Wine, can hand two processes one name.
#ifndef MORVEX_PLATFORM_SCRATCH_FILE_H
#define MORVEX_PLATFORM_SCRATCH_FILE_H

#include <cstdio>

namespace morvex {

// Null when no scratch file can be made.
std::FILE* open_scratch_file();

}  // namespace morvex

#endif
