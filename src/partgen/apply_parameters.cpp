#include "partgen/apply_parameters.h"

#include <string_view>

#include "download/tail_layout.h"

namespace morvex {
namespace {

void edit_expressions(Host& host, const LineList& parameter_lines) {
  if (parameter_lines.size() <= kMinimumParameterLines) return;
  const std::size_t expression_count = parameter_lines.size() - kMinimumParameterLines;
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

std::optional<OpenCopy> apply_parameters(Host& host, tag_t work_part,
                                         const std::u16string& clone_path,
                                         const std::u16string& new_part_path,
                                         const LineList& parameter_lines,
                                         const std::function<void()>& copy_opened) {
  if (clone_path.empty()) {
    host.message(
        u"The template could not be cloned, so no part was made. A file the clone may have "
        u"written before it failed is left in the work part's folder.");
    return std::nullopt;
  }

  // Opening the copy displays it: what was displayed is displayed again after.
  const tag_t display_part = host.ask_display_part();
  const OpenedPart opened = host.part_open(clone_path);
  OpenCopy copy(host, opened.part, work_part, display_part);
  if (opened.result != 0 || opened.part == NULL_TAG) {
    copy.close_unsaved();
    host.message(u"The cloned part could not be opened: " + clone_path);
    return std::nullopt;
  }
  if (copy_opened) copy_opened();

  if (host.part_rename(opened.part, new_part_path) != 0) {
    copy.close_unsaved();
    host.message(u"The new part could not be named " + new_part_path + u"; nothing was saved.");
    return std::nullopt;
  }

  edit_expressions(host, parameter_lines);
  if (host.update_session() != 0) {
    host.message("Wrong Paramaters!");
    host.update_all_features();
  }
  return copy;
}

}  // namespace morvex
