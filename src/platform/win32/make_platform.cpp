/*
 * Creates the Windows platform, owned by the caller through its base interface, and reads the
 * local clock to the millisecond.
 */
#include "platform/make_platform.h"

#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace morvex {

std::unique_ptr<Platform> make_platform() { return std::make_unique<Win32Platform>(); }

LocalTime Win32Platform::local_time() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                   now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace morvex
