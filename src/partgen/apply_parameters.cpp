/*
 * Opens a cloned part, gives it its new name, sends it the edited expressions and updates the
 * model. The steps build on each other: a failed opening or renaming closes the copy and ends with
 * a reason, while a failed update only shows a message. On success the open copy is handed to the
 * caller, with nothing saved here.
 */
#include "partgen/apply_parameters.h"

#include <string_view>
#include <utility>

#include "download/tail_layout.h"

namespace morvex {
namespace {

void edit_expressions(Host& host, const LineList& parameter_lines,
                      const std::function<void(std::size_t)>& editing_line) {
  const std::size_t expression_count = expression_line_count(parameter_lines.size());
  for (std::size_t k = 0; k < expression_count; ++k) {
    if (editing_line) editing_line(k);
    host.edit_expression(rewrite_expression(parameter_lines[k]));
  }
}

}  // namespace

// Copies the text between matches and puts the replacement where each match stood. "do=5" becomes
// "ddo=5", and "ddo=5" becomes "dddo=5", because the match is found inside it as well. A line
// without a match comes back unchanged.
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

Outcome<OpenCopy> apply_parameters(Host& host, tag_t work_part, const std::u16string& clone_path,
                                   const std::u16string& new_part_path,
                                   const LineList& parameter_lines,
                                   const std::function<void()>& copy_opened,
                                   const std::function<void(std::size_t)>& editing_line) {
  // Opening the copy displays it: what was displayed is displayed again after.
  const tag_t display_part = host.ask_display_part();
  const OpenedPart opened = host.part_open(clone_path);
  // Made before the result is checked, so that the failure paths below can close through it and
  // bring back the earlier work and display parts.
  OpenCopy copy(host, opened.part, work_part, display_part);
  if (opened.result != 0 || opened.part == NULL_TAG) {
    copy.close_unsaved();
    return Failure(u"The cloned part could not be opened: " + clone_path);
  }
  if (copy_opened) copy_opened();

  // Renaming comes before the edits, so a refused name ends the import before any expression has
  // changed.
  if (host.part_rename(opened.part, new_part_path) != 0) {
    copy.close_unsaved();
    return Failure(u"The new part could not be named " + new_part_path + u"; nothing was saved.");
  }

  edit_expressions(host, parameter_lines, editing_line);
  if (host.update_session() != 0) {
    host.message(kWrongParametersMessage);
    // After the failed update the features are updated once more, and the copy is still answered
    // as a success.
    host.update_all_features();
  }
  return Outcome<OpenCopy>(std::move(copy));
}

}  // namespace morvex
