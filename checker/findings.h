// The findings of one file. A finding that stands on many lines with the
// same text (an empty expression line given four million times) is kept
// once, with its count and its first lines, so that neither the checker's
// memory nor the report grows with the lines.
#ifndef MORVEX_CHECKER_FINDINGS_H
#define MORVEX_CHECKER_FINDINGS_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "finding_kinds.h"

namespace morvex::checker {

struct Finding {
  std::size_t line = 0;  // from 1; 0 for the file as a whole
  Kind kind{};
  std::u16string text;
  std::size_t column = 0;  // from 1, in characters of the line as read; 0: none
  // The lines it stands on (line among them); the first kLinesKept of them
  // are kept in lines once there is more than one.
  std::size_t count = 1;
  std::vector<std::size_t> lines{};
  Severity severity() const { return finding_kind(kind).severity; }
  // The text with the count and the first lines, as reported.
  std::u16string reported_text() const;
};

class Findings {
 public:
  // The lines kept of a finding that stands on several.
  static constexpr std::size_t kLinesKept = 5;

  using iterator = std::vector<Finding>::iterator;
  using const_iterator = std::vector<Finding>::const_iterator;

  // Adds the finding, or counts its line on the one of the same kind and
  // text already there.
  void push_back(Finding finding);
  // Orders them by their lines, those of one line as added.
  void sort_by_line();

  iterator begin() { return list_.begin(); }
  iterator end() { return list_.end(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  Finding& operator[](std::size_t k) { return list_[k]; }
  const Finding& operator[](std::size_t k) const { return list_[k]; }
  Finding& front() { return list_.front(); }
  Finding& back() { return list_.back(); }
  const Finding& back() const { return list_.back(); }
  iterator erase(const_iterator at);

 private:
  void index();

  std::vector<Finding> list_;
  // The place in list_ of each kind and text.
  std::unordered_map<std::u16string, std::size_t> places_;
};

}  // namespace morvex::checker

#endif
