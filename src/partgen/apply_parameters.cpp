#include "partgen/apply_parameters.h"

#include <string_view>

namespace morvex {
namespace {

constexpr std::size_t kLinesAfterExpressions = 9;

// Closes the opened copy unsaved and makes the work part current again,
// unless the copy is handed on; the edits name no part, so nothing may run
// against the work assembly once the copy is gone.
class OpenedCopy {
 public:
  OpenedCopy(Host& host, tag_t copy, tag_t work_part)
      : host_(host), copy_(copy), work_part_(work_part) {}
  ~OpenedCopy() {
    try {
      discard();
    } catch (...) {
    }
  }
  OpenedCopy(const OpenedCopy&) = delete;
  OpenedCopy& operator=(const OpenedCopy&) = delete;

  void discard() {
    if (!open_) return;
    open_ = false;
    if (copy_ != NULL_TAG) host_.part_close(copy_, 1, 1);
    host_.set_display_part(work_part_);
  }
  tag_t hand_on() {
    open_ = false;
    return copy_;
  }

 private:
  Host& host_;
  tag_t copy_;
  tag_t work_part_;
  bool open_ = true;
};

void edit_expressions(Host& host, const LineList& parameter_lines) {
  if (parameter_lines.size() <= kLinesAfterExpressions) return;
  const std::size_t expression_count = parameter_lines.size() - kLinesAfterExpressions;
  for (std::size_t k = 0; k < expression_count; ++k) {
    host.edit_expression(rewrite_expression(parameter_lines[k]));
  }
}

}  // namespace

std::u16string rewrite_expression(std::u16string_view line) {
  static constexpr std::u16string_view kFound = u"do=";
  std::u16string rewritten;
  rewritten.reserve(line.size());
  std::size_t from = 0;
  for (std::size_t at = line.find(kFound); at != std::u16string::npos;
       at = line.find(kFound, from)) {
    rewritten.append(line, from, at - from);
    rewritten.append(u"ddo=");
    from = at + kFound.size();
  }
  rewritten.append(line, from, std::u16string::npos);
  return rewritten;
}

AppliedPart apply_parameters(Host& host, Platform& platform, tag_t work_part,
                             const std::u16string& clone_path, const std::u16string& new_part_path,
                             const LineList& parameter_lines) {
  AppliedPart applied;
  if (clone_path.empty()) {
    host.message(u"The template could not be cloned, so no part was made.");
    return applied;
  }

  const OpenedPart opened = host.part_open(clone_path);
  OpenedCopy copy(host, opened.part, work_part);
  if (opened.result != 0 || opened.part == NULL_TAG) {
    copy.discard();
    platform.delete_file(clone_path);
    host.message(u"The cloned part could not be opened: " + clone_path);
    return applied;
  }

  if (host.part_rename(opened.part, new_part_path) != 0) {
    // Nothing has been saved yet, so the clone's file is only the copy.
    copy.discard();
    platform.delete_file(clone_path);
    host.message(u"The new part could not be named " + new_part_path + u"; nothing was saved.");
    return applied;
  }

  edit_expressions(host, parameter_lines);
  if (host.update_session() != 0) {
    host.message("Wrong Paramaters!");
    host.update_all_features();
  }

  applied.made = true;
  applied.new_part = copy.hand_on();
  return applied;
}

}  // namespace morvex
