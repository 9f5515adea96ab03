// The host's calls on Linux: whatever the process has in its global scope
// (the host program and the libraries it was linked with or loaded
// globally). Nothing is loaded for them.
#include "platform/host_functions.h"

#include <dlfcn.h>

#include <cstdio>

#include "common/text.h"

namespace morvex {

HostLibraries::HostLibraries() = default;

HostLibraries::~HostLibraries() = default;

HostFunction HostLibraries::find(const char* name) const {
  void* found = dlsym(RTLD_DEFAULT, name);
  return reinterpret_cast<HostFunction>(found);
}

void show_cannot_run_message(const std::u16string& text) {
  std::fprintf(stderr, "%s\n", to_utf8(text).c_str());
  std::fflush(stderr);
}

}  // namespace morvex
