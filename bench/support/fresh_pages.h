// The memory a timed pass starts on. A one-shot import takes its large
// buffers on pages the kernel hands out afresh (and zeroes first); a loop of
// passes would otherwise reuse the pages the pass before freed, and show
// ratios no import sees.
#ifndef MORVEX_BENCH_SUPPORT_FRESH_PAGES_H
#define MORVEX_BENCH_SUPPORT_FRESH_PAGES_H

#include <malloc.h>

namespace morvex::bench {

// Once, before any pass: every block of 128 KiB or more is a mapping of its
// own, returned to the system when freed (the threshold set by hand no
// longer rises as blocks are freed, as glibc's does by default).
inline void map_large_blocks_afresh() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

// Untimed, before every pass: the heap's free memory goes back to the
// system, so that what the pass takes from the heap is fresh too.
inline void clear_heap() { malloc_trim(0); }

}  // namespace morvex::bench

#endif
