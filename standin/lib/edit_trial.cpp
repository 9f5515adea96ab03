/*
 * Runs expression edits on a copy of a part's expressions and reports the refusals together with
 * the errors of evaluating the result. read_trial_part turns a part file into the TrialPart that
 * try_edits starts from; try_edits leaves that part unchanged, so it can serve many trials. One
 * FormulaParser is passed to the edits and to the final evaluation.
 */
#include "edit_trial.h"

#include "expression_evaluator.h"
#include "part_file.h"
#include "part_update.h"
#include "path_mapping.h"
#include "session.h"

namespace morvex::standin {

TrialPartRead read_trial_part(const std::string& path) {
  TrialPartRead read;
  try {
    const std::optional<std::string> file = native_path_of_typed(path);
    if (!file) {
      read.error = "no such folder on this system";
      return read;
    }
    const PartFileRead part_file = read_part_file(*file);
    if (part_file.problem != ReadProblem::none) {
      read.error = part_file.error;
      return read;
    }
    TrialPart part;
    for (const Expression& expression : part_file.content.expressions) {
      part.expressions.push_back({expression.name, expression.formula});
    }
    part.is_assembly = !part_file.content.components.empty();
    // Set last, so a failure on the way, even an exception, leaves part empty.
    read.part = std::move(part);
  } catch (const std::exception& error) {
    read.error = error.what();
  }
  return read;
}

EditTrier::EditTrier() : formulas_(std::make_unique<FormulaParser>()) {}

// Defined here because unique_ptr needs the complete FormulaParser to destroy it, and the header
// only declares that class.
EditTrier::~EditTrier() = default;

EditTrial try_edits(const TrialPart& part, const std::vector<std::string>& edits) {
  EditTrier trier;
  return trier.try_edits(part, edits);
}

EditTrial EditTrier::try_edits(const TrialPart& part, const std::vector<std::string>& edits) {
  std::vector<Expression> expressions;
  expressions.reserve(part.expressions.size());
  for (const TrialExpression& expression : part.expressions) {
    expressions.push_back({expression.name, expression.formula, std::nullopt});
  }
  EditTrial trial;
  trial.refusals.reserve(edits.size());
  for (const std::string& edit : edits) {
    const std::optional<EditRefusal> refusal = edit_expression(expressions, edit, *formulas_);
    if (refusal) {
      trial.refusals.push_back(EditRefused{refusal->code == kNoSuchObject, refusal->reason});
    } else {
      // An accepted edit gets an empty entry, so that refusals[i] belongs to edits[i]. A refusal
      // does not stop the later edits.
      trial.refusals.push_back(std::nullopt);
    }
  }
  trial.update_errors = evaluate(expressions, *formulas_).errors;
  return trial;
}

}  // namespace morvex::standin
