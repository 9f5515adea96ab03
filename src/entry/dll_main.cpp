// The library's attach notification, on Windows only. Linked into
// morvex.dll alone, not into a library that the tests link, since it starts
// the application object's lifecycle.
#include <windows.h>

#include "entry/morvex_app.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  // Thread attach and detach notifications are of no use to us.
  DisableThreadLibraryCalls(instance);
  try {
    return morvex::morvex_library_attached() ? TRUE : FALSE;
  } catch (...) {
    return FALSE;  // a load that cannot start the application object fails
  }
}
