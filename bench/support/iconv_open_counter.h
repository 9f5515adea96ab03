// Counts the iconv_open calls made from the plug-in's code, so that a
// benchmark shows how often an invocation opens a code-page converter. The
// program that uses it links iconv_open_counter.cpp itself (not through the
// support library) and exports iconv_open, so that every library loaded
// into the process calls this one, which hands the call on to the C
// library's.
#ifndef MORVEX_BENCH_SUPPORT_ICONV_OPEN_COUNTER_H
#define MORVEX_BENCH_SUPPORT_ICONV_OPEN_COUNTER_H

namespace morvex::bench {

// Calls so far from code outside the stand-in host (libnxstandin), that is,
// from the plug-in and the programs' own code.
long plugin_iconv_opens();

}  // namespace morvex::bench

#endif
