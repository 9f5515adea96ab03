// The numbers of the lines of one kind (the parameter lines of a file), in
// the order read, kept as runs of consecutive lines: a file's parameter
// lines follow one another, so a million of them take a few bytes.
#ifndef MORVEX_CHECKER_LINE_RUNS_H
#define MORVEX_CHECKER_LINE_RUNS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvex::checker {

class LineRuns {
 public:
  // line: greater than the last one added.
  void push_back(std::uint32_t line) {
    if (runs_.empty() || line != runs_.back().line + (count_ - runs_.back().from)) {
      runs_.push_back({count_, line});
    }
    ++count_;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The k-th line added (k < size()).
  std::uint32_t operator[](std::size_t k) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), k,
                         [](std::size_t at, const Run& run) { return at < run.from; });
    const Run& run = *(after - 1);
    return static_cast<std::uint32_t>(run.line + (k - run.from));
  }

 private:
  struct Run {
    std::size_t from = 0;    // the place of its first line among those added
    std::uint32_t line = 0;  // its first line
  };
  std::vector<Run> runs_;
  std::size_t count_ = 0;
};

}  // namespace morvex::checker

#endif
