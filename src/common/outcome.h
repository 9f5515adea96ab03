// What a stage of an import hands back: what it made, or why it made
// nothing. The stage says nothing to the designer itself; whoever runs it
// tells the failure's text, so that every way a stage fails reaches the
// designer in one place.
#ifndef MORVEX_COMMON_OUTCOME_H
#define MORVEX_COMMON_OUTCOME_H

#include <string>
#include <utility>
#include <variant>

namespace morvex {

// Why a stage made nothing, in the words the designer is told: a fixed
// text, handed to the host as the literal it is (it needs no memory, and
// no conversion can fail), or a composed one. Made with neither, the stage
// ends without a word.
class Failure {
 public:
  Failure() = default;
  explicit Failure(const char* fixed_text) : fixed_text_(fixed_text) {}
  explicit Failure(std::u16string text) : text_(std::move(text)) {}

  bool silent() const { return fixed_text_ == nullptr && text_.empty(); }
  // Null unless the text is a fixed one.
  const char* fixed_text() const { return fixed_text_; }
  const std::u16string& text() const { return text_; }

 private:
  const char* fixed_text_ = nullptr;
  std::u16string text_;
};

// What a stage made, or its failure: a Failure to be told, or, where the
// one who runs the stage goes on differently by why it failed, a reason of
// the stage's own.
template <typename Made, typename Why = Failure>
class [[nodiscard]] Outcome {
 public:
  // Implicit both ways, so that a stage returns either as it stands.
  Outcome(Made made) : state_(std::in_place_index<0>, std::move(made)) {}
  Outcome(Why failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  Made& operator*() { return std::get<0>(state_); }
  const Made& operator*() const { return std::get<0>(state_); }
  Made* operator->() { return &std::get<0>(state_); }
  const Made* operator->() const { return &std::get<0>(state_); }

  // Only when not ok().
  const Why& failure() const { return std::get<1>(state_); }

 private:
  std::variant<Made, Why> state_;
};

// What a stage that makes nothing to hand on answers when it worked.
struct Done {};
using Status = Outcome<Done>;

}  // namespace morvex

#endif
