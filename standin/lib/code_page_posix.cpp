#include <cstdio>
#include <cstdlib>
#include <memory>

#include "code_page.h"
#include "common/code_page_names.h"
#include "common/text.h"
#include "native/code_page.h"

namespace morvex::standin {
namespace {

std::unique_ptr<CodePage>& code_page() {
  static std::unique_ptr<CodePage> instance;
  if (!instance) {
    instance = std::make_unique<CodePage>(code_page_from_environment());
    if (!instance->is_available()) {
      const char* setting = std::getenv("MORVEX_CODEPAGE");
      std::fprintf(stderr, "[stand-in] unknown code page %s: bytes are taken as Latin-1\n",
                   setting != nullptr ? setting : "");
    }
  }
  return instance;
}

}  // namespace

std::string utf8_from_host(std::string_view host_text) {
  return to_utf8(code_page()->from_ansi(host_text));
}

std::string host_from_utf8(std::string_view utf8) {
  const std::u16string text = decode_utf8(utf8);
  if (std::optional<std::string> bytes = code_page()->to_ansi(text)) return std::move(*bytes);
  // Latin-1, as the bytes were read.
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) out.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
  return out;
}

void reload_code_page() { code_page().reset(); }

}  // namespace morvex::standin
