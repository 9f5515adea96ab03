/*
 * Folds findings alike in kind and text into one list entry, found through a map from that pair to
 * its place in the list. The places are indices, so sorting and erasing rebuild the map before the
 * next finding is added.
 */
#include "findings.h"

#include <algorithm>

#include "common/text.h"
#include "finding_text.h"

namespace morvex::checker {
namespace {

std::u16string key_of(const Finding& finding) {
  return from_ascii(finding_kind(finding.kind).id) + u'\n' + finding.text;
}

}  // namespace

std::u16string Finding::reported_text() const {
  if (count <= 1) return text;
  std::u16string shown;
  for (const std::size_t at : lines) {
    if (!shown.empty()) shown += u", ";
    shown += number_text(at);
  }
  // Seven lines from 3 to 9 are shown as "(on 7 lines: 3, 4, 5, 6, 7 ...)".
  if (count > lines.size()) shown += u" ...";
  return text + u" (on " + number_text(count) + u" lines: " + shown + u")";
}

void Findings::push_back(Finding finding) {
  // Findings of the file as a whole are each told.
  if (finding.line == 0) {
    list_.push_back(std::move(finding));
    return;
  }
  // list_.size() is the place a fresh finding takes in the push_back below; the key is built
  // before the finding is moved from.
  const auto [place, fresh] = places_.try_emplace(key_of(finding), list_.size());
  if (fresh) {
    list_.push_back(std::move(finding));
    return;
  }
  Finding& kept = list_[place->second];
  if (kept.lines.empty()) kept.lines.push_back(kept.line);
  ++kept.count;
  if (kept.lines.size() < kLinesKept) kept.lines.push_back(finding.line);
}

void Findings::sort_by_line() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  index();
}

Findings::iterator Findings::erase(const_iterator at) {
  const iterator next = list_.erase(at);
  index();
  return next;
}

void Findings::index() {
  places_.clear();
  for (std::size_t k = 0; k < list_.size(); ++k) {
    if (list_[k].line != 0) places_.try_emplace(key_of(list_[k]), k);
  }
}

}  // namespace morvex::checker
