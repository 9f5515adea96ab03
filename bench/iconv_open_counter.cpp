#include "iconv_open_counter.h"

#include <dlfcn.h>
#include <iconv.h>

#include <atomic>
#include <cstring>

namespace morvex::bench {
namespace {

std::atomic<long> plugin_opens{0};

// Whether the code at that address lies in the stand-in host's library.
bool in_stand_in(void* address) {
  Dl_info info{};
  return dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "nxstandin") != nullptr;
}

}  // namespace

long plugin_iconv_opens() { return plugin_opens.load(); }

}  // namespace morvex::bench

// Seen from outside this program, whatever the default visibility.
extern "C" __attribute__((visibility("default"))) iconv_t iconv_open(const char* to_code,
                                                                     const char* from_code) {
  using Open = iconv_t (*)(const char*, const char*);
  static const Open c_library_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
  if (!morvex::bench::in_stand_in(__builtin_return_address(0))) ++morvex::bench::plugin_opens;
  return c_library_open(to_code, from_code);
}
