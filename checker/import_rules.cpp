#include "import_rules.h"

#include <cctype>

#include "download/version_check.h"
#include "partgen/part_naming.h"

namespace morvex::checker {
namespace {

// To be replaced by the product's limit and check once the reader has one.
constexpr std::uintmax_t kLargestDownloadFile = 64u * 1024u * 1024u;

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

std::u16string unreadable_file_message(const std::u16string& download_path) {
  // The driver's text; to be replaced by the product's when it has a function.
  return u"Cannot read the download file: " + download_path;
}

std::optional<std::u16string> file_size_refusal(std::uintmax_t size,
                                                const std::u16string& download_path) {
  // To be replaced by the product's size check.
  if (size <= kLargestDownloadFile) return std::nullopt;
  return u"The download file is too large: " + download_path;
}

std::optional<std::u16string> template_name_refusal(Platform& platform,
                                                    const std::u16string& template_name) {
  // The driver's check, judged also as the host sees the name in the code
  // page; to be replaced by the product's function answering the reason.
  const std::optional<std::string> narrow = platform.to_ansi(template_name);
  if (template_name_stays_inside(template_name) &&
      (!narrow || template_name_stays_inside(platform.from_ansi(*narrow)))) {
    return std::nullopt;
  }
  return u"The template name leaves the catalogue folder: " + template_name;
}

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
