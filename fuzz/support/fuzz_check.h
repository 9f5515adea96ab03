// What a fuzz target does when an invariant fails: say which one and abort,
// so that libFuzzer keeps the input and a replay run fails.
#ifndef MORVEX_FUZZ_SUPPORT_FUZZ_CHECK_H
#define MORVEX_FUZZ_SUPPORT_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

#endif
