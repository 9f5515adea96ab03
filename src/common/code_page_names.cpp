/*
 * Turns a code page setting into its Windows number and a number into the name to give iconv. A
 * setting is tried against the two name tables, then as an ISO-8859 part, then as a prefixed
 * number and last as a bare number. The way back consults only kIconvNames, so 936 becomes "CP936"
 * although "GBK" is accepted as a setting.
 */
#include "common/code_page_names.h"

#include <cstdlib>

#include "common/case_rule.h"
#include "common/text.h"

namespace morvex {
namespace {

struct NamedCodePage {
  int number;
  const char* name;
};

// iconv's names where they are not "CP" and the number.
constexpr NamedCodePage kIconvNames[] = {
    {kUtf8CodePage, "UTF-8"}, {20127, "ASCII"},  {20866, "KOI8-R"},  {21866, "KOI8-U"},
    {20932, "EUC-JP"},        {51949, "EUC-KR"}, {54936, "GB18030"},
};
// Other names iconv has for the same code pages (its "CP936" is "GBK").
constexpr NamedCodePage kOtherNames[] = {
    {kUtf8CodePage, "UTF8"}, {20127, "US-ASCII"}, {936, "GBK"}};

constexpr int kIso8859Base = 28590;  // 28590 + n is ISO-8859-n

bool same_name(std::string_view a, std::string_view b) {
  return equal_ignoring_case(from_ascii(a), from_ascii(b));
}

bool starts_with_name(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_name(text.substr(0, prefix.size()), prefix);
}

std::optional<int> plain_number(std::string_view digits) {
  // Five digits at most keep the sum within 99999, so it cannot overflow before the range check.
  // Leading zeros count: "01252" gives 1252, "001252" nothing.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number <= 0 || number > 65535) return std::nullopt;
  return number;
}

// The ISO-8859 parts that Windows has a code page for: 1 to 9, 13 and 15.
bool is_windows_iso8859(int number) {
  return (number >= kIso8859Base + 1 && number <= kIso8859Base + 9) ||
         number == kIso8859Base + 13 || number == kIso8859Base + 15;
}

}  // namespace

std::optional<int> code_page_number(std::string_view setting) {
  for (const NamedCodePage& named : kIconvNames) {
    if (same_name(setting, named.name)) return named.number;
  }
  for (const NamedCodePage& named : kOtherNames) {
    if (same_name(setting, named.name)) return named.number;
  }
  constexpr std::string_view kIso8859 = "ISO-8859-";
  if (starts_with_name(setting, kIso8859)) {
    const std::optional<int> part = plain_number(setting.substr(kIso8859.size()));
    // "ISO-8859-5" gives 28595, while "ISO-8859-14" gives nothing, as 28604 is not in the accepted
    // set.
    if (part && is_windows_iso8859(kIso8859Base + *part)) return kIso8859Base + *part;
    return std::nullopt;
  }
  for (std::string_view prefix : {std::string_view("WINDOWS-"), std::string_view("CP")}) {
    // A matching prefix settles the answer: "CP" followed by anything but a valid number yields
    // nothing.
    if (starts_with_name(setting, prefix)) return plain_number(setting.substr(prefix.size()));
  }
  return plain_number(setting);
}

int code_page_from_environment() {
  const char* setting = std::getenv("MORVEX_CODEPAGE");
  if (setting == nullptr || *setting == '\0') return kDefaultCodePage;
  // plain_number refuses 0 and no table holds it, so 0 can only mean a setting that was not
  // understood.
  return code_page_number(setting).value_or(0);
}

std::string iconv_name_of(int code_page) {
  // Without this, 0 would reach the last line and come out as "CP0".
  if (code_page == 0) return "";
  for (const NamedCodePage& named : kIconvNames) {
    if (named.number == code_page) return named.name;
  }
  if (is_windows_iso8859(code_page)) {
    return "ISO-8859-" + std::to_string(code_page - kIso8859Base);
  }
  return "CP" + std::to_string(code_page);
}

}  // namespace morvex
