#include "import_rules.h"

#include <cctype>

#include "download/version_check.h"

namespace morvex::checker {
namespace {

std::string lower_ascii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<int> plain_number(const std::string& digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int number = std::stoi(digits);
  if (number <= 0 || number > 65535) return std::nullopt;
  return number;
}

}  // namespace

bool address_would_be_opened(const std::u16string& address) { return is_web_address(address); }

bool is_web_photo_address(const std::u16string& address) { return is_web_address(address); }

std::optional<int> code_page_number(const std::string& setting) {
  // To be replaced by the common parser of MORVEX_CODEPAGE when it has one.
  const std::string lower = lower_ascii(setting);
  if (lower == "utf-8" || lower == "utf8") return 65001;
  for (const char* prefix : {"windows-", "cp"}) {
    const std::string p(prefix);
    if (lower.compare(0, p.size(), p) == 0) return plain_number(lower.substr(p.size()));
  }
  return plain_number(lower);
}

}  // namespace morvex::checker
