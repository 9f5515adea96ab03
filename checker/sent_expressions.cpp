#include "sent_expressions.h"

namespace morvex::checker {
namespace {

// A record: the line and the text, then what the host received: 0 the text
// itself, 1 nothing (a null pointer), or 2 and a text of its own.
enum : std::uint8_t { kSentAsGiven = 0, kSentNothing = 1, kSentOther = 2 };

}  // namespace

void ScratchRecord<SentExpression>::write(std::FILE* file, const SentExpression& expression) {
  scratch_write(file, &expression.line, sizeof expression.line);
  scratch_write_text(file, expression.text);
  std::uint8_t kind = kSentAsGiven;
  if (expression.other_sent) kind = *expression.other_sent ? kSentOther : kSentNothing;
  scratch_write(file, &kind, sizeof kind);
  if (kind == kSentOther) scratch_write_text(file, **expression.other_sent);
}

void ScratchRecord<SentExpression>::read(std::FILE* file, SentExpression& expression) {
  scratch_read(file, &expression.line, sizeof expression.line);
  expression.text = scratch_read_text(file);
  std::uint8_t kind = kSentAsGiven;
  scratch_read(file, &kind, sizeof kind);
  expression.other_sent.reset();
  if (kind == kSentNothing) expression.other_sent = std::make_shared<const Received>();
  if (kind == kSentOther) {
    expression.other_sent = std::make_shared<const Received>(scratch_read_text(file));
  }
}

}  // namespace morvex::checker
