#include "alike_runs.h"

namespace morvex::checker {
namespace {

// The title after this one in a numbered run: its number at the end one
// more; nothing for a title without a number at its end.
std::optional<std::u16string> next_title(const std::u16string& title) {
  std::size_t digits = title.size();
  while (digits > 0 && title[digits - 1] >= u'0' && title[digits - 1] <= u'9') --digits;
  if (digits == title.size()) return std::nullopt;
  std::u16string next = title;
  std::size_t k = next.size();
  while (k > digits && next[k - 1] == u'9') next[--k] = u'0';
  if (k == digits) {
    next.insert(digits, 1, u'1');
  } else {
    ++next[k - 1];
  }
  return next;
}

}  // namespace

bool next_alike(const ReceivedAttribute& first, const ReceivedAttribute& second) {
  if (first.integer != second.integer || first.refused != second.refused) return false;
  if (first.integer ? first.number != second.number : first.text != second.text) return false;
  if (!first.title || !second.title) return false;
  const std::optional<std::u16string> next = next_title(*first.title);
  return next && *next == *second.title;
}

}  // namespace morvex::checker
