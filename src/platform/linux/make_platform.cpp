#include "platform/make_platform.h"

#include <cstdio>

#include "platform/linux/code_page.h"
#include "platform/linux/console_platform.h"
#include "platform/linux/line_source.h"

namespace morvex {

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<ConsolePlatform>(make_stdin_line_source(), stdout,
                                           code_page_from_environment());
}

std::unique_ptr<Platform> make_platform_for_code_page(int code_page) {
  if (!CodePage(code_page).is_available()) return nullptr;
  return std::make_unique<ConsolePlatform>(make_stdin_line_source(), stdout, code_page);
}

}  // namespace morvex
