// What the host received in one import, as the stand-in's journal entries
// show it, taken in memory as each call ends: each text after its
// conversion to the code page.
#ifndef MORVEX_CHECKER_JOURNAL_VIEW_H
#define MORVEX_CHECKER_JOURNAL_VIEW_H

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sent_expressions.h"

namespace morvex::checker {

struct ReceivedAttribute {
  Received title;
  bool integer = false;
  Received text;   // of a text attribute
  int number = 0;  // of an integer attribute
  // Why the host refused it (the part lacks it), or nothing.
  std::optional<std::u16string> refused;
};

template <>
struct ScratchRecord<ReceivedAttribute> {
  static void write(std::FILE* file, const ReceivedAttribute& attribute);
  static void read(std::FILE* file, ReceivedAttribute& attribute);
};

// A parameter list of a million lines is sent in tens of thousands of
// chunks.
using ReceivedAttributes = ScratchList<ReceivedAttribute>;

// The edits refused with one result and error, kept once however many.
struct RefusedEdit {
  std::size_t edit = 0;  // the first, from 0, in the order edited
  int result = 0;
  std::u16string error;  // why the host refused it
  std::size_t count = 1;
  std::vector<std::size_t> more{};  // the next few of them
};

// How many of the further edits refused alike are kept.
inline constexpr std::size_t kMoreRefusedEditsKept = 4;

// The stand-in's answer to an edit of an expression the part lacks.
inline constexpr int kNoSuchExpression = 3;

struct HostView {
  std::vector<Received> messages;
  std::size_t edits = 0;                      // expressions edited
  std::vector<RefusedEdit> refused_edits;     // of non-null expressions
  std::vector<std::u16string> update_errors;  // of a model update that failed
  ReceivedAttributes attributes;
  bool saved = false;
  std::optional<Received> template_path;  // as the clone was given it
  std::optional<Received> new_part_path;  // as the copy was renamed
};

// Builds the view from the journal entries of one import; text of the
// scratch work folder (scratch, UTF-8) in names and messages is shown as the
// real one's (real). The expressions edited are not kept: each goes to
// edited, with its place (from 0) in the order edited.
class HostViewReader {
 public:
  using Edited = std::function<void(std::size_t edit, Received sent)>;
  HostViewReader(std::string scratch, std::string real, Edited edited);

  // The calls whose entries the view is made of.
  static std::vector<std::string> calls();
  void take(const nlohmann::ordered_json& entry);
  HostView& view() { return view_; }

 private:
  Received text(const nlohmann::ordered_json& value) const;

  std::string scratch_;
  std::string real_;
  Edited edited_;
  HostView view_;
  // The place in refused_edits of each result and error.
  std::map<std::pair<int, std::u16string>, std::size_t> refusals_;
};

// text with every scratch replaced by real.
std::string with_real_folder(std::string text, const std::string& scratch, const std::string& real);

}  // namespace morvex::checker

#endif
