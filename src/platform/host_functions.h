// Finding the host's calls in the host process, and telling the designer
// when Morvex cannot run there. Each system has its own implementation
// (platform/linux, platform/win32).
#ifndef MORVEX_PLATFORM_HOST_FUNCTIONS_H
#define MORVEX_PLATFORM_HOST_FUNCTIONS_H

#include <string>

namespace morvex {

// Any function's address; cast to its own type before it is called.
using HostFunction = void (*)();

// The function of that name in the modules the host process has already
// loaded, or null. Windows looks in NX's libufun.dll, then libugopenint.dll,
// then the stand-in's nxstandin.dll; Linux in the process's global scope.
// Nothing is loaded by the search.
HostFunction find_host_function(const char* name);

// Shows a text when nothing of the host may be used: a message box on
// Windows, standard error on Linux.
void show_cannot_run_message(const std::u16string& text);

}  // namespace morvex

#endif
