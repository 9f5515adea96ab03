// The host's calls on Linux: whatever the process has in its global scope
// (the host program and the libraries it was linked with or loaded
// globally).
#include "platform/host_functions.h"

#include <dlfcn.h>

#include <cstdio>

#include "common/text.h"

namespace morvex {

HostFunction find_host_function(const char* name) {
  void* found = dlsym(RTLD_DEFAULT, name);
  return reinterpret_cast<HostFunction>(found);
}

void show_cannot_run_message(const std::u16string& text) {
  std::fprintf(stderr, "%s\n", to_utf8(text).c_str());
  std::fflush(stderr);
}

}  // namespace morvex
