/*
 * Stateless tests on UTF-16 units, used to work out expected results; they take views, and only
 * trimmed makes a copy.
 */
#include "reference_text.h"

namespace morvex::fuzz {

bool is_windows_space(char16_t unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0xA0 || unit == 0x1680 ||
         (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
         unit == 0x205F || unit == 0x3000;
}

std::u16string trimmed(std::u16string_view text) {
  while (!text.empty() && is_windows_space(text.back())) text.remove_suffix(1);
  while (!text.empty() && is_windows_space(text.front())) text.remove_prefix(1);
  return std::u16string(text);
}

bool forbidden_in_file_name(char16_t unit) {
  return unit < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(unit) != std::u16string_view::npos;
}

bool starts_with(std::u16string_view text, std::u16string_view prefix) {
  // substr clamps to the text's length, so a text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::u16string_view text, std::u16string_view suffix) {
  // The size test must come first: the subtraction would wrap for a shorter text and substr would
  // throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool leaves_its_folder(std::u16string_view name) {
  if (name.find(u':') != std::u16string_view::npos) return true;
  // Without a file name after the last separator, it names the folder.
  if (name.empty() || name.back() == u'\\' || name.back() == u'/') return true;
  std::size_t start = 0;
  // Runs one past the end so that the last segment is tested too: "a\.." yields "a", then "..".
  // Only a whole segment counts, so "a..b" passes.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != u'\\' && name[i] != u'/') continue;
    if (name.substr(start, i - start) == u"..") return true;
    start = i + 1;
  }
  return false;
}

}  // namespace morvex::fuzz
