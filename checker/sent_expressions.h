// The expressions the host was sent, one for each expression line of a
// file, which may hold millions of them.
#ifndef MORVEX_CHECKER_SENT_EXPRESSIONS_H
#define MORVEX_CHECKER_SENT_EXPRESSIONS_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "scratch_list.h"

namespace morvex::checker {

// A text as the host receives it; nothing when the conversion failed and
// the host was handed a null pointer.
using Received = std::optional<std::u16string>;

struct SentExpression {
  std::uint32_t line = 0;  // from 1
  std::u16string text;     // as the file gives it
  // What the host receives, when it is not the text itself.
  std::shared_ptr<const Received> other_sent;
  Received sent() const { return other_sent ? *other_sent : Received(text); }
};

template <>
struct ScratchRecord<SentExpression> {
  static void write(std::FILE* file, const SentExpression& expression);
  static void read(std::FILE* file, SentExpression& expression);
};

using SentExpressions = ScratchList<SentExpression>;

}  // namespace morvex::checker

#endif
