/*
 * Converts between the host's 8-bit text and UTF-8 by way of UTF-16, through one CodePage object
 * shared by both directions. That object is made at the first conversion and stays until
 * reload_code_page drops it, so a change of MORVEX_CODEPAGE does not reach the conversions before
 * then.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "code_page.h"
#include "common/code_page_names.h"
#include "common/terminal_text.h"
#include "common/text.h"
#include "native/code_page.h"

namespace morvex::standin {
namespace {

// The code page MORVEX_CODEPAGE names, made when it is first needed.
std::unique_ptr<CodePage>& code_page_slot() {
  static std::unique_ptr<CodePage> instance;
  return instance;
}

std::unique_ptr<CodePage>& code_page() {
  std::unique_ptr<CodePage>& instance = code_page_slot();
  // An unavailable page is kept as well, so the message appears once for each object made, not at
  // each conversion.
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
  // Goes by UTF-16 unit: U+00E9 becomes the byte 0xE9, U+20AC becomes "?", and a surrogate pair
  // becomes two "?".
  for (char16_t unit : text) out.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
  return out;
}

void reload_code_page() { code_page_slot().reset(); }

std::optional<std::string> code_page_refusal() {
  const char* setting = std::getenv("MORVEX_CODEPAGE");
  const std::string named =
      "MORVEX_CODEPAGE=" + escape_control_characters(setting != nullptr ? setting : "");
  // Works from the environment and a temporary CodePage, so asking neither fills the slot nor
  // prints the message of code_page().
  const int number = code_page_from_environment();
  if (number == 0) {
    return named +
           " names no code page (a Windows number such as 1252, or an iconv name such as CP1251)";
  }
  if (!CodePage(number).is_available()) {
    return named + ": code page " + std::to_string(number) + " cannot be converted on this system";
  }
  return std::nullopt;
}

}  // namespace morvex::standin
