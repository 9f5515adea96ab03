/*
 * Builds the console platform on standard input and output, with a code page from the environment
 * or from the caller.
 */
#include "platform/make_platform.h"

#include <cstdio>

#include "native/code_page.h"
#include "native/line_source.h"
#include "platform/linux/console_platform.h"

namespace morvex {

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<ConsolePlatform>(make_stdin_line_source(), stdout,
                                           code_page_from_environment());
}

std::unique_ptr<Platform> make_platform_for_code_page(int code_page) {
  // A temporary CodePage tests the number first, so an unavailable one yields null.
  if (!CodePage(code_page).is_available()) return nullptr;
  return std::make_unique<ConsolePlatform>(make_stdin_line_source(), stdout, code_page);
}

}  // namespace morvex
