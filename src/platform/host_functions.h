// Finding the host's calls in the host process, and telling the designer
// when Morvex cannot run there. Each system has its own implementation
// (platform/linux, platform/win32).
#ifndef MORVEX_PLATFORM_HOST_FUNCTIONS_H
#define MORVEX_PLATFORM_HOST_FUNCTIONS_H

#include <string>
#include <vector>

namespace morvex {

// Any function's address; cast to its own type before it is called.
using HostFunction = void (*)();

// The host's libraries for one invocation. On Windows NX's libufun.dll and
// libugopenint.dll, in that order: each the module the host process has
// already loaded, else loaded by its bare name, which finds NX's own copy
// in NX's program folder. Those loaded here are released when this ends;
// a module that was already loaded keeps its reference count. On Linux the
// process's global scope; nothing is loaded.
class HostLibraries {
 public:
  HostLibraries();
  ~HostLibraries();
  HostLibraries(const HostLibraries&) = delete;
  HostLibraries& operator=(const HostLibraries&) = delete;

  // The function of that name in the first library that exports it, or
  // null.
  HostFunction find(const char* name) const;

 private:
  struct Library {
    void* module = nullptr;    // the system's handle
    bool loaded_here = false;  // released by the destructor
  };
  std::vector<Library> libraries_;  // those found; empty on Linux
};

// Shows a text when nothing of the host may be used: a message box on
// Windows, standard error on Linux.
void show_cannot_run_message(const std::u16string& text);

}  // namespace morvex

#endif
