// Trying a download file's expression edits on a template part without a
// session: what UF_MODL_edit_exp answers for each edit and whether
// UF_WAVE_update_session then succeeds, by the rules of those calls. For
// tools that judge download files before anything is imported.
//
// Paths and texts are UTF-8; paths native or in Windows form.
#ifndef MORVEX_STANDIN_EDIT_TRIAL_H
#define MORVEX_STANDIN_EDIT_TRIAL_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin_control.h"

namespace morvex::standin {

struct TrialExpression {
  std::string name;
  std::string formula;
};

struct TrialPart {
  std::vector<TrialExpression> expressions;
  bool is_assembly = false;  // it names components
};

struct TrialPartRead {
  std::optional<TrialPart> part;  // nothing when the file could not be read
  std::string error;              // why not, for people
};

// Reads a part file as opening it would.
MORVEX_STANDIN_API TrialPartRead read_trial_part(const std::string& path);

struct EditRefused {
  bool unknown_name = false;  // the part has no expression of that name
  std::string reason;
};

struct EditTrial {
  // For each edit, in order: why the host refuses it, or nothing.
  std::vector<std::optional<EditRefused>> refusals;
  // Why the model update after the edits fails; empty when it succeeds.
  std::vector<std::string> update_errors;
};

class FormulaParser;

// Applies edits to a copy of a part's expressions, in order, then evaluates
// them. One trier for many trials saves making a formula parser for each.
class MORVEX_STANDIN_API EditTrier {
 public:
  EditTrier();
  ~EditTrier();
  EditTrier(const EditTrier&) = delete;
  EditTrier& operator=(const EditTrier&) = delete;

  EditTrial try_edits(const TrialPart& part, const std::vector<std::string>& edits);

 private:
  std::unique_ptr<FormulaParser> formulas_;
};

// The same with a trier of its own.
MORVEX_STANDIN_API EditTrial try_edits(const TrialPart& part,
                                       const std::vector<std::string>& edits);

}  // namespace morvex::standin

#endif
