// Which module this code was linked into: the plug-in DLL in the product, a
// test program in the tests.
#ifndef MORVEX_PLATFORM_WIN32_MODULE_IDENTITY_H
#define MORVEX_PLATFORM_WIN32_MODULE_IDENTITY_H

#include <windows.h>

#include <string>

namespace morvex::win32 {

// The module handle of the library holding this code; its reference count
// is left alone.
HMODULE this_module();

// The module's file name without folder and extension ("morvex" for
// morvex.dll): the title the class library gives an application that has
// no title string of its own.
std::u16string this_module_title();

}  // namespace morvex::win32

#endif
